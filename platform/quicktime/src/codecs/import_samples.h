// Where an imported stream's samples are, found without reading them where the container
// allows: the packets FFmpeg's demuxer gives (every sample read), the container's index as
// the demuxer loaded it, the frames FFmpeg's parser finds in the stream's bytes, or, for
// PCM sound, the run of frames the data's size and the rate say.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "codecs/import_timing.h"
#include "codecs/libav.h"
#include "components/byte_source.h"

namespace qtimpl {

// Packets of the streams read from where the demuxer is: `until` says, given the packets
// read so far, whether that is enough. Streams FFmpeg discards give none.
using PacketLists = std::vector<std::vector<StreamSample>>;
void ReadPackets(AVFormatContext& context, PacketLists& packets, const std::function<bool(const PacketLists&)>& until);

// The samples of the container's index for the stream, where its first packets show that
// the index places and times them as the packets do (else nothing); PCM sound is placed
// by the index and timed by its frames.
std::optional<std::vector<StreamSample>> IndexedSamples(const AVStream& stream,
                                                        const std::vector<StreamSample>& firstPackets);

// The frames FFmpeg's parser finds from the stream's first packet to the end of the bytes,
// each lasting the samples it holds (in the stream's sample rate's time base).
std::vector<StreamSample> ParsedFrames(const ByteSource& source, const AVStream& stream,
                                       const StreamSample& firstPacket);

}  // namespace qtimpl
