// The codecs of a build without FFmpeg's libraries (the Windows build): no importer but the
// movie file's own and no picture or video codec. Each call answers as QuickTime answers
// for a format it has no component for, which is what the build with FFmpeg answers for
// data none of its importers and codecs takes: no movie importer is found for the data
// (cantFindHandler, through ImportedFormatOf), the data holds no movie (noMovieFound), no
// graphics importer is found for a picture (cantFindHandler, through PictureFormatOf), a
// picture cannot be decoded or scaled (noCodecErr), and no decoder decodes video samples
// (noCodecErr, through NewVideoDecoder), no image is compressed (noCodecErr, through
// CompressFrame), and no sound converter opens (noCodecErr, through
// NewSoundDecoder).
#include "codecs/image_compression.h"
#include "codecs/importers.h"
#include "codecs/picture_codecs.h"
#include "codecs/sound_decoding.h"
#include "codecs/video_decoding.h"
#include "file_format/atoms.h"
#include "library.h"
#include "sound/channels.h"

namespace qtimpl {

std::vector<ImporterComponent> MovieImporterComponents() { return {}; }
std::vector<ImporterComponent> GraphicsImporterComponents() { return {}; }

OSType ImportedFormatOf(const OpenedReference& data) {
  return HasMovieAtom(*data.source) ? FOUR_CHAR_CODE("MooV") : 0;
}

std::unique_ptr<MovieRecord> ImportMovie(const OpenedReference&) { Fail(noMovieFound); }

OSType PictureFormatOf(const OpenedReference&) { return 0; }

PictureSize NaturalSizeOf(const OpenedReference&) { Fail(noCodecErr); }

Image DecodePicture(const OpenedReference&, int) { Fail(noCodecErr); }

// An image that fits already needs no scaler.
Image FitWithin(const Image& image, int largest) {
  Check(image.width <= largest && image.height <= largest, noCodecErr);
  return image;
}

// No muxer to write a capture with.
bool WriteWaveFile(const std::vector<PlayedSound>&, const std::string&) { return false; }
std::unique_ptr<VideoDecoder> NewVideoDecoder(const std::string&, int32_t) { return nullptr; }

size_t LargestCompressedFrame(OSType, PixelLayout, int, int) { return 0; }

bool CompressFrame(OSType, const PixelTarget&, std::string&) { return false; }

std::vector<SoundCodecComponent> SoundDecompressorComponents() { return {}; }

std::unique_ptr<SoundDecoder> NewSoundDecoder(const SoundInput&, int, int) { return nullptr; }

}  // namespace qtimpl
