// Files made by ffmpeg (and by us), each read by our QuickTime and compared with what
// ffprobe says of it in the same test, field by field: each track's kind, codec, format,
// time scale, duration, media duration and sample count; the display and decode times of
// its first samples, of the sample after its longest pause and of its last; sound's rate,
// channels, bits and byte order; pictures' size. Where QuickTime means otherwise on
// purpose, the table of intended differences says so, and why.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fixtures.h>

#include "quicktime_test.h"

namespace {

using qtfixtures::Json;

class FfprobeAgreementTest : public QuickTimeTest {};

// Inputs and codecs the fixtures share: a second of 64 x 48 pictures at 10 a second coded
// with reordered frames (two B-frames between references: composition offsets), 8 kHz sound.
const std::string kPictures = "-f lavfi -i testsrc=size=64x48:rate=10:duration=1 ";
const std::string kTone = "-f lavfi -i sine=frequency=440:sample_rate=8000:duration=1 ";
const std::string kReordered = "-c:v libx264 -pix_fmt yuv420p -g 5 -bf 2 -x264-params b-adapt=0:scenecut=0 ";
const std::string kFragments = kPictures + kTone + kReordered + "-c:a aac -ac 2 -movflags frag_keyframe";

// The big-endian atoms of a file, for changes made to what ffmpeg wrote.
uint64_t BigEndian(const std::string& bytes, size_t at, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
void PutBigEndian(std::string& bytes, size_t at, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (count - 1 - i)));
}
// Where each child atom of [begin, end) of that type starts.
std::vector<size_t> Children(const std::string& bytes, size_t begin, size_t end, const char* type) {
  std::vector<size_t> found;
  for (size_t at = begin; at + 8 <= end;) {
    const auto size = static_cast<size_t>(BigEndian(bytes, at, 4));
    if (size < 8 || size > end - at) break;
    if (bytes.compare(at + 4, 4, type) == 0) found.push_back(at);
    at += size;
  }
  return found;
}
size_t EndOf(const std::string& bytes, size_t atom) { return atom + static_cast<size_t>(BigEndian(bytes, atom, 4)); }

// A 'cslg' after the first track's 'ctts', as QuickTime writes one beside negative offsets
// (ffmpeg writes none). The movie atom follows the media data, so no chunk moves.
void AddCompositionSummary(std::string& bytes) {
  const size_t moov = Children(bytes, 0, bytes.size(), "moov").at(0);
  ASSERT_LT(Children(bytes, 0, bytes.size(), "mdat").at(0), moov);
  std::vector<size_t> path = {moov};
  for (const char* type : {"trak", "mdia", "minf", "stbl"}) {
    path.push_back(Children(bytes, path.back() + 8, EndOf(bytes, path.back()), type).at(0));
  }
  std::string cslg(32, '\0');
  PutBigEndian(cslg, 0, 32, 4);
  cslg.replace(4, 4, "cslg");
  for (auto [at, value] : {std::pair{12, 1024}, {16, static_cast<uint32_t>(-1024)}, {20, 2048}, {28, 10240}}) {
    PutBigEndian(cslg, at, value, 4);
  }
  const size_t ctts = Children(bytes, path.back() + 8, EndOf(bytes, path.back()), "ctts").at(0);
  bytes.insert(EndOf(bytes, ctts), cslg);
  for (size_t atom : path) PutBigEndian(bytes, atom, BigEndian(bytes, atom, 4) + cslg.size(), 4);
}

// The video track's fragments (track 1) from the `first`-th on (from 0) start `by` later.
void DelayFragments(std::string& bytes, size_t first, uint64_t by) {
  const std::vector<size_t> fragments = Children(bytes, 0, bytes.size(), "moof");
  ASSERT_GT(fragments.size(), first);
  for (size_t f = first; f < fragments.size(); ++f) {
    for (size_t traf : Children(bytes, fragments[f] + 8, EndOf(bytes, fragments[f]), "traf")) {
      const size_t tfhd = Children(bytes, traf + 8, EndOf(bytes, traf), "tfhd").at(0);
      if (BigEndian(bytes, tfhd + 12, 4) != 1) continue;
      const size_t tfdt = Children(bytes, traf + 8, EndOf(bytes, traf), "tfdt").at(0);
      const int width = bytes[tfdt + 8] == 1 ? 8 : 4;
      PutBigEndian(bytes, tfdt + 12, BigEndian(bytes, tfdt + 12, width) + by, width);
    }
  }
}
void StartLater(std::string& bytes) { DelayFragments(bytes, 0, 5120); }  // half a second of 10240
void PauseAfterTheFirstFragment(std::string& bytes) { DelayFragments(bytes, 1, 4096); }

struct Fixture {
  const char* name;
  std::string arguments;                       // for ffmpeg
  void (*change)(std::string& bytes) = nullptr;  // made to what ffmpeg wrote
  bool imported = false;                       // opened through an importer, not as a movie file
  const char* changed = nullptr;               // the fixture whose file is changed, where one is

  // The file ffmpeg makes for it.
  std::string made() const { return std::string("agreement ") + (changed != nullptr ? changed : name); }
};

// The movie files we write: a fixture's movie written out flattened, as QuickTime writes it.
struct Written {
  const char* name;
  const char* of;
};

const std::vector<Fixture>& Fixtures() {
  static const std::vector<Fixture> fixtures = {
      // Composition offsets, edit lists (the pictures' reordering, the sound's priming).
      {"reordered.mp4", kPictures + kTone + kReordered + "-c:a aac"},
      {"negative offsets.mov", kPictures + kReordered + "-movflags negative_cts_offsets"},
      {"negative offsets summed up.mov", "", AddCompositionSummary, false, "negative offsets.mov"},
      // Fragments: the defaults of the movie or of each fragment, data from the fragment with
      // an index before them, samples in the movie atom too, one track to a fragment,
      // negative offsets, a first fragment that starts late, a pause between fragments.
      {"fragmented.mp4", kFragments + "+empty_moov"},
      {"fragmented from the fragment with an index.mp4", kFragments + "+empty_moov+default_base_moof+global_sidx"},
      {"fragmented after samples.mp4", kFragments},
      {"fragmented apart.mp4", kFragments + "+empty_moov+separate_moof"},
      {"fragmented negative offsets.mp4",
       kPictures + kReordered + "-movflags frag_keyframe+empty_moov+negative_cts_offsets"},
      {"fragmented late.mp4", "", StartLater, false, "fragmented.mp4"},
      {"fragmented pause.mp4", "", PauseAfterTheFirstFragment, false, "fragmented.mp4"},
      // Sound of every byte order and width, and above 65535 Hz.
      {"pcm.mov",
       "-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.25 -f lavfi -i "
       "sine=frequency=440:sample_rate=96000:duration=0.25 -map 0 -map 0 -map 0 -map 0 -map 0 -map 1 -c:a:0 pcm_s24le "
       "-c:a:1 pcm_s32le -c:a:2 pcm_f32le -c:a:3 pcm_f64le -c:a:4 pcm_s24be -c:a:5 pcm_s16le"},
      // Imported files.
      {"s24le 96 kHz.wav", "-f lavfi -i sine=frequency=440:sample_rate=96000:duration=0.25 -c:a pcm_s24le", nullptr,
       true},
      {"s24be 192 kHz.aiff", "-f lavfi -i sine=frequency=440:sample_rate=192000:duration=0.25 -c:a pcm_s24be",
       nullptr, true},
      {"tone.mp3", "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 -c:a libmp3lame -b:a 32k", nullptr,
       true},
      {"pcm.avi",
       "-f lavfi -i testsrc=size=32x24:rate=10:duration=0.5 -f lavfi -i "
       "sine=frequency=440:sample_rate=8000:duration=0.5 -map 0 -map 1 -map 1 -map 1 -map 1 -c:v rawvideo -pix_fmt "
       "bgr24 -c:a:0 pcm_s24le -c:a:1 pcm_s32le -c:a:2 pcm_f32le -c:a:3 pcm_f64le",
       nullptr, true},
      // Frames after the tenth 0.4 s late: a pause (empty chunks of the AVI).
      {"late frames.avi",
       "-f lavfi -i testsrc=size=32x24:rate=10:duration=2 -vf \"setpts='if(gte(N,10),PTS+0.4/TB,PTS)'\" -fps_mode "
       "passthrough -c:v rawvideo -pix_fmt bgr24",
       nullptr, true},
  };
  return fixtures;
}

const Written kWritten[] = {
    {"reordered written.mov", "reordered.mp4"},
    {"negative offsets written.mov", "negative offsets.mov"},
    {"fragmented written.mov", "fragmented.mp4"},
    {"pcm written.mov", "pcm.mov"},
    {"s24le 96 kHz written.mov", "s24le 96 kHz.wav"},
    {"tone written.mov", "tone.mp3"},
    {"pcm.avi written.mov", "pcm.avi"},
    {"late frames written.mov", "late frames.avi"},
};

// Where QuickTime reports otherwise than ffprobe on purpose. Some come of what the file
// stores, which a movie we write of it keeps.
struct IntendedDifference {
  const char* fixture;
  size_t stream;
  const char* figure;
  const char* ours;
  const char* theirs;
  bool kept;
  const char* reason;
};

constexpr size_t kMovie = static_cast<size_t>(-1);  // figures of the movie, not of a stream

const char kShiftedFragments[] =
    "ffmpeg 5.1 displays the samples of fragments with negative composition offsets later by the largest of "
    "them (1024), unlike the same samples in a movie atom ('negative offsets.mov' agrees); QuickTime displays "
    "each at its decode time plus its offset, so the last (sample 10 at 9216) ends the track at 1 s";
const char kFragmentedDuration[] =
    "ffmpeg 5.1 takes the decode time a fragmented stream's last fragment ends at (from 0) as its duration and "
    "adds its start time to that; its own packets end at 1.7 s (the last at 16384 + 1024 of 10240), where "
    "QuickTime's track and movie end, and the media holds 10240 of decode time";

const IntendedDifference kIntendedDifferences[] = {
    {"reordered.mp4", 1, "media duration", "9024", "8000", true,
     "an edit list shortens the movie (the track's duration agrees) but not its media: the sound's priming "
     "samples stay in the media"},
    {"reordered.mp4", 1, "channels", "2", "1", true,
     "QuickTime reports the sound description's stored channel count; ffprobe takes the count from the AAC "
     "configuration in the 'esds'"},
    {"fragmented negative offsets.mp4", 0, "display time of sample 1", "0", "1024", false, kShiftedFragments},
    {"fragmented negative offsets.mp4", 0, "display time of sample 2", "3072", "4096", false, kShiftedFragments},
    {"fragmented negative offsets.mp4", 0, "display time of sample 10", "9216", "-1", false, kShiftedFragments},
    {"fragmented negative offsets.mp4", 0, "duration", "1000", "1100", false, kShiftedFragments},
    {"fragmented late.mp4", 0, "duration", "1700", "2200", false, kFragmentedDuration},
    {"fragmented late.mp4", 0, "media duration", "10240", "15360", false, kFragmentedDuration},
    {"fragmented late.mp4", kMovie, "duration", "1700", "2200", false, kFragmentedDuration},
    {"tone.mp3", 0, "duration", "23616", "24721", false,
     "ffprobe starts an MP3 stream at the encoder's delay, which decoding its first frame skips (0.050 s), though "
     "that frame is at time 0; QuickTime's track starts with the first frame and lasts as long as the frames "
     "(1.071 s, ffprobe's duration)"},
    {"tone.mp3", 0, "time scale", "1/22050", "1/14112000", false,
     "QuickTime times imported sound in its sample rate; FFmpeg's MP3 demuxer in a base that holds every rate"},
    {"pcm.mov", 0, "bits", "16", "24", true,
     "QuickTime reports the stored sample size; ffmpeg stores 16 in version 1 descriptions, whose bytes per "
     "packet (3) tell the width, as the format code does to ffprobe"},
    {"pcm.mov", 1, "bits", "16", "32", true, "the stored sample size, as above"},
    {"pcm.mov", 2, "bits", "16", "32", true, "the stored sample size, as above"},
    {"pcm.mov", 3, "bits", "16", "64", true, "the stored sample size, as above"},
    {"pcm.mov", 4, "bits", "16", "24", true, "the stored sample size, as above"},
};

// ---- What we read ----

int16_t Int16(const std::string& bytes, size_t at) {
  int16_t value = 0;
  if (at + 2 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 2);
  return value;
}
uint32_t Word(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

std::string DescriptionOf(Media media) {
  Handle description = NewHandle(0);
  GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(description));
  const std::string bytes = QuickTimeTest::BytesOf(description);
  DisposeHandle(description);
  return bytes;
}

// Whether a big-endian atom list (a description's extensions) holds 'enda' saying little
// endian, in a 'wave' atom or at its top.
bool SaysLittleEndian(const std::string& bytes, size_t begin, size_t end, int depth = 0) {
  for (size_t at = begin; at + 8 <= end;) {
    const auto size = static_cast<size_t>(BigEndian(bytes, at, 4));
    if (size < 8 || size > end - at) return false;
    if (bytes.compare(at + 4, 4, "enda") == 0 && size >= 10) return BigEndian(bytes, at + 8, 2) != 0;
    if (bytes.compare(at + 4, 4, "wave") == 0 && depth == 0 && SaysLittleEndian(bytes, at + 8, at + size, 1)) {
      return true;
    }
    at += size;
  }
  return false;
}

// What a sound description says, whichever its version.
struct Sound {
  std::string format;
  double rate;
  long channels;
  long bits;         // the stored sample size
  std::string kind;  // of PCM: "s", "u", "f"; "" for other codings
  long width;        // of PCM, by its format code and description
  std::string byteOrder;  // "le", "be"; "" where bytes have no order
};

Sound SoundOf(const std::string& bytes) {
  Sound sound{TextOf(Word(bytes, 4)), 0, 0, 0, "", 0, ""};
  const int version = Int16(bytes, 16);
  size_t extensions = 36;
  uint32_t flags = 0;
  if (version == 2) {
    std::memcpy(&sound.rate, bytes.data() + 40, 8);
    sound.channels = static_cast<long>(Word(bytes, 48));
    sound.bits = static_cast<long>(Word(bytes, 56));
    flags = Word(bytes, 60);
    extensions = 72;
  } else {
    sound.rate = Word(bytes, 32) / 65536.0;
    sound.channels = Int16(bytes, 24);
    sound.bits = Int16(bytes, 26);
    if (version == 1) extensions = 52;
  }
  const bool little = SaysLittleEndian(bytes, extensions, bytes.size());
  static const std::map<std::string, std::pair<const char*, long>> kPcm = {
      {"sowt", {"s", 16}}, {"twos", {"s", 0}}, {"raw ", {"u", 8}}, {"in24", {"s", 24}},
      {"in32", {"s", 32}}, {"fl32", {"f", 32}}, {"fl64", {"f", 64}}, {"lpcm", {"", 0}},
  };
  const auto pcm = kPcm.find(sound.format);
  if (pcm == kPcm.end()) return sound;
  sound.kind = pcm->second.first;
  sound.width = pcm->second.second != 0 ? pcm->second.second : sound.bits;
  if (sound.format == "lpcm") sound.kind = (flags & 1) != 0 ? "f" : (flags & 4) != 0 ? "s" : "u";
  if (sound.width > 8) {
    sound.byteOrder = sound.format == "sowt"   ? "le"
                      : sound.format == "twos" ? "be"
                      : sound.format == "lpcm" ? ((flags & 2) != 0 ? "be" : "le")
                      : little                 ? "le"
                                               : "be";
  }
  return sound;
}

// FFmpeg's name of the codec a description names.
std::string CodecOf(const std::string& mediaType, const std::string& description) {
  const std::string format = TextOf(Word(description, 4));
  if (mediaType == "soun") {
    const Sound sound = SoundOf(description);
    if (!sound.kind.empty()) return "pcm_" + sound.kind + std::to_string(sound.width) + sound.byteOrder;
    if (format == "mp4a") return "aac";
    if (format == ".mp3") return "mp3";
  }
  static const std::map<std::string, std::string> kVideo = {
      {"avc1", "h264"}, {"raw ", "rawvideo"}, {"rle ", "qtrle"}, {"jpeg", "mjpeg"}};
  const auto video = kVideo.find(format);
  return video != kVideo.end() ? video->second : format;
}

std::string KindOf(const std::string& mediaType) {
  return mediaType == "vide" ? "video" : mediaType == "soun" ? "audio" : "data";
}

// ---- What ffprobe says ----

// "num/den" of a time base.
std::pair<int64_t, int64_t> TimeBase(const Json& stream) {
  const std::string text = stream["time_base"].text();
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return {0, 1};
  return {Json::Parse(text.substr(0, slash)).value_or(Json()).integer(),
          Json::Parse(text.substr(slash + 1)).value_or(Json()).integer(1)};
}

// A time of the stream in units of `scale` a second, to the nearest.
int64_t InUnits(int64_t time, std::pair<int64_t, int64_t> base, int64_t scale) {
  return static_cast<int64_t>(std::llround(static_cast<long double>(time) * base.first * scale / base.second));
}

struct Packet {
  int64_t pts;
  int64_t dts;
  int64_t duration;
  int64_t position;
  int64_t size;
};

std::vector<Packet> PacketsOf(const Json& probe, size_t stream) {
  std::vector<Packet> packets;
  for (const Json& packet : probe["packets"].elements()) {
    if (packet["stream_index"].integer(-1) != static_cast<int64_t>(stream)) continue;
    const int64_t dts = packet["dts"].integer(packet["pts"].integer());
    packets.push_back({packet["pts"].integer(dts), dts, packet["duration"].integer(), packet["pos"].integer(-1),
                       packet["size"].integer()});
  }
  return packets;
}

// ---- The comparison ----

struct Figure {
  std::string name;
  std::string ours;
  std::string theirs;
};

std::string Number(int64_t value) { return std::to_string(value); }

// Two counts that agree within `tolerance` read alike.
void Add(std::vector<Figure>& figures, const std::string& name, int64_t ours, int64_t theirs, int64_t tolerance = 0) {
  figures.push_back({name, Number(ours), Number(std::llabs(ours - theirs) <= tolerance ? ours : theirs)});
}

// The figures of one track and the stream ffprobe sees for it.
// Whether the media's samples from the one decoded at `time` on, `count` of them, are the
// file's bytes where ffprobe places the packet.
std::string BytesAsPlaced(Media media, TimeValue64 time, long count, const Packet& packet, const std::string& file) {
  Handle data = NewHandle(0);
  long size = 0;
  const OSErr error = GetMediaSample(media, data, 0, &size, static_cast<TimeValue>(time), nullptr, nullptr, nullptr,
                                     nullptr, count, nullptr, nullptr);
  const bool placed = error == noErr && packet.position >= 0 &&
                      file.compare(static_cast<size_t>(packet.position), static_cast<size_t>(packet.size),
                                   QuickTimeTest::BytesOf(data)) == 0;
  DisposeHandle(data);
  return std::to_string(size) + (placed ? " bytes where ffprobe places them" : " other bytes");
}

std::string PlacedAsProbed(const Packet& packet) {
  return std::to_string(packet.size) + " bytes where ffprobe places them";
}

std::vector<Figure> FiguresOf(Movie movie, Track track, const Json& probe, size_t index, bool imported,
                              const std::string& file) {
  const Json& stream = probe["streams"][index];
  std::vector<Figure> figures;
  Media media = GetTrackMedia(track);
  OSType type = 0;
  GetMediaHandlerDescription(media, &type, nullptr, nullptr);
  const std::string mediaType = TextOf(type);
  const std::string description = DescriptionOf(media);
  const std::string codec = stream["codec_name"].text();
  const bool pcm = codec.compare(0, 4, "pcm_") == 0;
  figures.push_back({"kind", KindOf(mediaType), stream["codec_type"].text()});
  figures.push_back({"codec", CodecOf(mediaType, description), codec});
  // Imported media are described with QuickTime's codes, which their containers lack.
  if (!imported) figures.push_back({"format", TextOf(Word(description, 4)), stream["codec_tag_string"].text()});

  const int64_t mediaScale = GetMediaTimeScale(media);
  const int64_t movieScale = GetMovieTimeScale(movie);
  const auto base = TimeBase(stream);
  figures.push_back({"time scale", "1/" + Number(mediaScale), stream["time_base"].text()});

  const std::vector<Packet> packets = PacketsOf(probe, index);
  if (packets.empty()) {
    ADD_FAILURE() << "ffprobe shows no packets of stream " << index;
    return figures;
  }
  // A track lasts from time 0 to the end of its last display: ffprobe's stream from its
  // start time for its duration, else to the end of its last packet.
  int64_t end = 0;
  for (const Packet& packet : packets) end = std::max(end, packet.pts + packet.duration);
  const bool timed = !stream["duration"].isNull() && stream["duration"].text() != "N/A";
  const double seconds = timed ? stream["start_time"].number() + stream["duration"].number()
                               : static_cast<double>(end) * base.first / base.second;
  Add(figures, "duration", GetTrackDuration(track), std::llround(seconds * movieScale));
  const int64_t decodeSpan = packets.back().dts + packets.back().duration - packets.front().dts;
  const int64_t mediaDuration = stream["duration_ts"].integer(decodeSpan);
  Add(figures, "media duration", GetMediaDuration(media), InUnits(mediaDuration, base, mediaScale));
  // QuickTime counts a frame of PCM sound as a sample; FFmpeg's packets hold many.
  Add(figures, "samples", GetMediaSampleCount(media),
      pcm ? InUnits(mediaDuration, base, mediaScale) : static_cast<int64_t>(packets.size()));

  if (!pcm) {
    // The first two samples, the one after the longest pause and the last.
    size_t afterPause = 1;
    for (size_t i = 1; i < packets.size(); ++i) {
      if (packets[i].dts - packets[i - 1].dts > packets[afterPause].dts - packets[afterPause - 1].dts) afterPause = i;
    }
    const TimeValue shownFirst = TrackTimeToMediaTime(0, track);
    const int64_t tolerance = (mediaScale + movieScale - 1) / movieScale;  // one unit of the movie's scale
    for (size_t i : {size_t(0), std::min<size_t>(1, packets.size() - 1), afterPause, packets.size() - 1}) {
      const auto sample = static_cast<SInt64>(i + 1);
      const std::string which = " of sample " + Number(sample);
      // The media time that ffprobe's display time shows through the track's edits;
      // before the track starts, counted back from the time it starts with.
      const int64_t trackTime = InUnits(packets[i].pts, base, movieScale);
      const int64_t shown = trackTime >= 0 ? TrackTimeToMediaTime(static_cast<TimeValue>(trackTime), track)
                                           : shownFirst + InUnits(packets[i].pts, base, mediaScale);
      TimeValue64 display = -1, decode = -1, firstDecode = -1;
      SampleNumToMediaDisplayTime(media, sample, &display, nullptr);
      Add(figures, "display time" + which, display, shown, tolerance);
      SInt64 found = -1;
      MediaDisplayTimeToSampleNum(media, display, &found, nullptr, nullptr);
      Add(figures, "sample displayed at the display time" + which, found, sample);
      SampleNumToMediaDecodeTime(media, sample, &decode, nullptr);
      SampleNumToMediaDecodeTime(media, 1, &firstDecode, nullptr);
      Add(figures, "decode time" + which, decode - firstDecode,
          InUnits(packets[i].dts - packets[0].dts, base, mediaScale), tolerance);
      figures.push_back({"bytes" + which, BytesAsPlaced(media, decode, 1, packets[i], file),
                         PlacedAsProbed(packets[i])});
    }
  } else {
    // The frames of the first packet and of the last.
    for (size_t i : {size_t(0), packets.size() - 1}) {
      const int64_t frame = InUnits(packets[i].dts - packets[0].dts, base, mediaScale);
      const auto frames = static_cast<long>(InUnits(packets[i].duration, base, mediaScale));
      figures.push_back({"bytes of packet " + Number(static_cast<int64_t>(i + 1)),
                         BytesAsPlaced(media, frame, frames, packets[i], file), PlacedAsProbed(packets[i])});
    }
  }

  if (mediaType == "soun") {
    const Sound sound = SoundOf(description);
    Add(figures, "rate", std::llround(sound.rate), stream["sample_rate"].integer());
    Add(figures, "channels", sound.channels, stream["channels"].integer());
    if (pcm) {
      Add(figures, "bits", sound.bits, stream["bits_per_sample"].integer());
      if (sound.width > 8) figures.push_back({"byte order", sound.byteOrder, codec.substr(codec.size() - 2)});
    }
  } else if (mediaType == "vide") {
    Add(figures, "width", Int16(description, 32), stream["width"].integer());
    Add(figures, "height", Int16(description, 34), stream["height"].integer());
  }
  return figures;
}

const IntendedDifference* DifferenceFor(const std::string& fixture, size_t stream, const std::string& figure,
                                        bool keptOnly) {
  for (const IntendedDifference& difference : kIntendedDifferences) {
    if (fixture == difference.fixture && stream == difference.stream && figure == difference.figure &&
        (difference.kept || !keptOnly)) {
      return &difference;
    }
  }
  return nullptr;
}

// Every fixture's file made by ffmpeg, side by side.
void MakeFixtures() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const Fixture& fixture : Fixtures()) {
    if (fixture.changed == nullptr) files.emplace_back(fixture.made(), fixture.arguments);
  }
  qtfixtures::MakeByFfmpeg(files);
}

std::string PathOf(const Fixture& fixture) {
  const std::string made = qtfixtures::MadeByFfmpeg(fixture.made(), fixture.arguments);
  if (fixture.change == nullptr) return made;
  std::string bytes = qtfixtures::ReadFile(made);
  fixture.change(bytes);
  const std::string path = qtfixtures::Scratch(std::string("changed ") + fixture.name);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Every figure of the file's movie and tracks against ffprobe's, or as the table of
// intended differences says; those met are added to `used`. A movie we wrote of a fixture
// has the differences that the fixture's stored fields make.
struct Differences {
  std::string of;
  bool keptOnly;
};
void ExpectAsProbed(const std::string& name, const std::string& path, bool imported, const Differences& differences,
                    std::vector<const IntendedDifference*>& used) {
  SCOPED_TRACE(name);
  const Json probe = qtfixtures::ProbeJson(path);
  ASSERT_GT(probe["streams"].size(), 0u) << "ffprobe reads no streams";
  const std::string file = qtfixtures::ReadFile(path);
  OSErr error = noErr;
  Movie movie = QuickTimeTest::OpenMovie(path, &error);
  ASSERT_NE(movie, nullptr) << error;
  const auto compare = [&](size_t stream, const std::vector<Figure>& figures) {
    SCOPED_TRACE(stream == kMovie ? std::string("movie") : "stream " + std::to_string(stream));
    for (const Figure& figure : figures) {
      SCOPED_TRACE(figure.name);
      if (const IntendedDifference* difference =
              DifferenceFor(differences.of, stream, figure.name, differences.keptOnly)) {
        EXPECT_EQ(figure.ours, difference->ours) << difference->reason;
        EXPECT_EQ(figure.theirs, difference->theirs) << difference->reason;
        used.push_back(difference);
      } else {
        EXPECT_EQ(figure.ours, figure.theirs);
      }
    }
  };
  const long scale = GetMovieTimeScale(movie);
  std::vector<Figure> movieFigures;
  Add(movieFigures, "tracks", GetMovieTrackCount(movie), static_cast<int64_t>(probe["streams"].size()));
  Add(movieFigures, "duration", GetMovieDuration(movie), std::llround(probe["format"]["duration"].number() * scale));
  compare(kMovie, movieFigures);
  for (size_t s = 0; s < probe["streams"].size() && s < static_cast<size_t>(GetMovieTrackCount(movie)); ++s) {
    compare(s, FiguresOf(movie, GetMovieIndTrack(movie, static_cast<long>(s + 1)), probe, s, imported, file));
  }
  DisposeMovie(movie);
}

TEST_F(FfprobeAgreementTest, EveryFigureOfEveryTrackAsFfprobeSaysOrAsTheTableOfDifferencesSays) {
  MakeFixtures();
  std::vector<const IntendedDifference*> used;
  for (const Fixture& fixture : Fixtures()) {
    ExpectAsProbed(fixture.name, PathOf(fixture), fixture.imported, {fixture.name, false}, used);
  }
  for (const IntendedDifference& difference : kIntendedDifferences) {
    EXPECT_NE(std::find(used.begin(), used.end(), &difference), used.end())
        << "no figure for the difference of " << difference.fixture << " " << difference.figure;
  }
}

// What we write of each movie, flattened, reads alike to ffprobe and to us; the fields a
// movie file stored stay as they were, and with them their differences.
TEST_F(FfprobeAgreementTest, MoviesWeWriteAsFfprobeSays) {
  MakeFixtures();
  std::vector<const IntendedDifference*> used;
  for (const Written& written : kWritten) {
    const auto source = std::find_if(Fixtures().begin(), Fixtures().end(),
                                     [&](const Fixture& fixture) { return std::string(fixture.name) == written.of; });
    ASSERT_NE(source, Fixtures().end()) << written.of;
    Movie movie = OpenMovie(PathOf(*source));
    ASSERT_NE(movie, nullptr) << written.of;
    const std::string path = qtfixtures::Scratch(written.name);
    EXPECT_TRUE(qttest::writeMovieFile(movie, path)) << written.of;
    DisposeMovie(movie);
    ExpectAsProbed(written.name, path, false, {written.of, true}, used);
  }
}

}  // namespace
