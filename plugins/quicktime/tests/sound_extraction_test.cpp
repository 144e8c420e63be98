// SoundRawDataKZV: a movie's first sound track as 16-bit stereo samples at 44100 Hz, against
// ffmpeg's own decoding of the same movies to s16le stereo 44.1 kHz.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fixtures.h>

#include "quicktime_plugin_test.h"

namespace kzvqt {
namespace {

// A second and a half of a rising tone, so that every stretch differs from every other.
std::string Tone(int rate, int channels, double seconds = 1.5) {
  return "-f lavfi -i 'aevalsrc=0.8*sin(2*PI*(300+200*t)*t)|0.5*sin(2*PI*523*t):s=" + std::to_string(rate) +
         ":d=" + std::to_string(seconds) + "' -ac " + std::to_string(channels);
}

enum class Match {
  Exact,      // the same samples
  // The same samples after the encoder's delay, which ffmpeg leaves out by the edit list,
  // but for rounding: FFmpeg's conversion to 16 bits rounds a few samples the other way
  // where its blocks of frames start elsewhere.
  Delayed,
  Resampled,  // alike within resampling's tolerance, after the encoder's delay
};

struct Format {
  const char* name;  // of the movie file
  int rate;
  int channels;
  const char* codec;
  Match match;
};

const Format kFormats[] = {
    {"s16be.mov", 44100, 2, "pcm_s16be", Match::Exact},  {"s16le.mov", 44100, 2, "pcm_s16le", Match::Exact},
    {"u8.mov", 44100, 1, "pcm_u8", Match::Exact},        {"s8.mov", 44100, 2, "pcm_s8", Match::Exact},
    {"s24be.mov", 44100, 2, "pcm_s24be", Match::Exact},  {"s24le.mov", 44100, 2, "pcm_s24le", Match::Exact},
    {"s32be.mov", 44100, 2, "pcm_s32be", Match::Exact},  {"s32le.mov", 44100, 1, "pcm_s32le", Match::Exact},
    {"f32be.mov", 44100, 2, "pcm_f32be", Match::Exact},  {"f32le.mov", 44100, 2, "pcm_f32le", Match::Exact},
    {"f64be.mov", 44100, 2, "pcm_f64be", Match::Exact},  {"f64le.mov", 44100, 1, "pcm_f64le", Match::Exact},
    {"ulaw.mov", 44100, 1, "pcm_mulaw", Match::Exact},   {"alaw.mov", 44100, 2, "pcm_alaw", Match::Exact},
    {"aac.mov", 44100, 2, "aac", Match::Delayed},          {"mp3.mov", 44100, 2, "libmp3lame", Match::Delayed},
    {"s16be_22k.mov", 22050, 2, "pcm_s16be", Match::Resampled}, {"s16le_48k.mov", 48000, 1, "pcm_s16le", Match::Resampled},
    {"aac_32k.mov", 32000, 2, "aac", Match::Resampled},     {"mp3_24k.mov", 24000, 1, "libmp3lame", Match::Resampled},
};

std::string MovieFile(const Format& format) {
  return qtfixtures::Scratch(format.name);
}

void MakeMovies() {
  std::vector<std::pair<std::string, std::string>> files;
  for (const Format& format : kFormats) {
    files.emplace_back(format.name, Tone(format.rate, format.channels) + " -c:a " + format.codec);
  }
  files.emplace_back("silent.mov", "-f lavfi -i color=c=red:s=32x24:d=1:r=10 -c:v rawvideo");
  qtfixtures::MakeByFfmpeg(files);
}

// ffmpeg's decoding of the file's sound, as the extraction gives it.
std::string DecodedByFfmpeg(const std::string& path) {
  return qtfixtures::FfmpegOutput("-i '" + path + "' -map 0:a:0 -f s16le -ac 2 -ar 44100 -");
}

class SoundExtractionTest : public QuickTimePluginTest {
 protected:
  static void SetUpTestSuite() { MakeMovies(); }

  Value Open(const std::string& path) {
    const Value movie = Call(Item(path), "OpenAsMovieKZV");
    EXPECT_FALSE(movie.isNil()) << path;
    return movie;
  }
  std::string Bytes(const Value& block) {
    if (block.isNil()) return {};
    const uint8_t* bytes = host().memoryBlockBytes(block.object());
    return std::string(reinterpret_cast<const char*>(bytes), host().memoryBlockSize(block.object()));
  }
  std::string Whole(const std::string& path) { return Bytes(Call(Open(path), "SoundRawDataKZV")); }
  Value Stretch(const Value& movie, double start, double length) {
    return Call(movie, "SoundRawDataKZV", {Value(start), Value(length)});
  }
};

std::vector<int16_t> Samples(const std::string& bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

constexpr size_t kFrame = 4;
constexpr size_t kLongestDelay = 4096;  // frames

double RootMeanSquareDifference(const std::vector<int16_t>& a, size_t from, const std::vector<int16_t>& b,
                                size_t count) {
  double squared = 0;
  for (size_t i = 0; i < count; ++i) squared += double(a[from + i] - b[i]) * (a[from + i] - b[i]);
  return std::sqrt(squared / count);
}

// The largest difference of a sample of ours from theirs, and 1 at least.
int LargestDifference(const std::vector<int16_t>& ours, size_t from, const std::vector<int16_t>& theirs) {
  if (ours.size() < from + theirs.size()) return 65536;
  int largest = 1;
  for (size_t i = 0; i < theirs.size(); ++i) largest = std::max(largest, std::abs(ours[from + i] - theirs[i]));
  return largest;
}

// The frames of the encoder's delay that come before ffmpeg's samples in ours: where the
// start of theirs fits ours best.
size_t DelayOf(const std::vector<int16_t>& ours, const std::vector<int16_t>& theirs) {
  const size_t window = std::min<size_t>(theirs.size(), 8192);
  size_t best = 0;
  double least = 1e9;
  for (size_t delay = 0; delay <= kLongestDelay && (delay * 2 + window) <= ours.size(); ++delay) {
    const double difference = RootMeanSquareDifference(ours, delay * 2, theirs, window);
    if (difference < least) least = difference, best = delay;
  }
  return best;
}

// Within resampling's tolerance: as many frames but for the resampler's delay, agreeing
// closely where both have them: a tenth of the signal, which the fraction of a frame by
// which the delays of compressed sound differ at 44.1 kHz stays within (samples that have
// nothing to do with each other differ by more than the signal).
void ExpectResampledAlike(const std::string& ours, const std::string& theirs) {
  const std::vector<int16_t> a = Samples(ours), b = Samples(theirs);
  ASSERT_FALSE(b.empty());
  const size_t delay = DelayOf(a, b);
  ASSERT_GE(a.size(), delay * 2);
  EXPECT_LE(std::abs(static_cast<long>(a.size() - delay * 2) - static_cast<long>(b.size())), 2 * 256) << "frames";
  const size_t common = std::min(a.size() - delay * 2, b.size());
  const std::vector<int16_t> silence(common);
  EXPECT_LT(RootMeanSquareDifference(a, delay * 2, b, common), 0.1 * RootMeanSquareDifference(b, 0, silence, common));
}

TEST_F(SoundExtractionTest, EveryFormatAsFfmpegDecodesIt) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    const std::string path = MovieFile(format);
    const std::string ours = Whole(path);
    const std::string theirs = DecodedByFfmpeg(path);
    ASSERT_FALSE(ours.empty());
    switch (format.match) {
      case Match::Exact:
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_TRUE(ours == theirs) << "the samples differ";
        break;
      case Match::Delayed: {
        const size_t delay = DelayOf(Samples(ours), Samples(theirs));
        EXPECT_GT(delay, 0u);
        EXPECT_EQ(LargestDifference(Samples(ours), delay * 2, Samples(theirs)), 1) << "after " << delay << " frames";
        break;
      }
      case Match::Resampled: ExpectResampledAlike(ours, theirs); break;
    }
  }
}

TEST_F(SoundExtractionTest, StretchesInSeconds) {
  const std::string path = MovieFile(kFormats[0]);
  const std::string whole = DecodedByFfmpeg(path);
  const Value movie = Open(path);
  constexpr size_t kSecond = 44100 * kFrame;
  struct Case {
    double start, length;
    size_t from, to;  // bytes of the whole
  };
  const Case cases[] = {
      {1.0, 0.0, kSecond, whole.size()},   // to the end
      {-1.0, 5.0, 0, whole.size()},        // a negative start: from 0 to the end
      {0.5, -1.0, kSecond / 2, whole.size()},
      {0.25, 0.5, kSecond / 4, kSecond * 3 / 4},  // within a chunk: its end is not fetched
      {0.5, 5.0, kSecond / 2, whole.size()},
      {0.0, 1e12, 0, whole.size()},  // an end beyond 32 bits of units is the track's end
      {0.0, 0.0, 0, whole.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " for " << c.length);
    const std::string stretch = Bytes(Stretch(movie, c.start, c.length));
    EXPECT_TRUE(stretch == whole.substr(c.from, c.to - c.from)) << stretch.size() << " bytes";
  }
  EXPECT_TRUE(Stretch(movie, 2.0, 0.0).isNil()) << "a start beyond the end";
  EXPECT_TRUE(Stretch(movie, 1.5, 1.0).isNil()) << "a start at the end";
}

TEST_F(SoundExtractionTest, NothingWithoutSound) {
  EXPECT_TRUE(Call(Open(qtfixtures::Scratch("silent.mov")), "SoundRawDataKZV").isNil()) << "no sound track";
  const Value empty(host().newObject("Movie"));
  EXPECT_TRUE(Call(empty, "SoundRawDataKZV").isNil());
  EXPECT_TRUE(Stretch(empty, 0.0, 1.0).isNil());
}

// Every step that fails gives nil, and whatever the extraction made is let go of.
TEST_F(SoundExtractionTest, AFailingStepGivesNil) {
  const Value movie = Open(MovieFile(kFormats[14]));
  const std::pair<const char*, unsigned> failing[] = {
      {"SoundConverterOpen", 1},  {"SoundConverterBeginConversion", 1},
      {"SoundConverterGetInfo", 2},  // the compression, which must be answered
      {"SoundConverterFillBuffer", 1}, {"PtrAndHand", 1}, {"NewPtr", 1}, {"NewHandle", 1}, {"NewHandle", 3},
      {"GetMediaSampleDescription", 1},
  };
  for (const auto& [operation, call] : failing) {
    SCOPED_TRACE(testing::Message() << operation << " " << call);
    qttest::failCall(operation, call);
    EXPECT_TRUE(Call(movie, "SoundRawDataKZV").isNil());
    qttest::failCall(operation, 0);
    EXPECT_EQ(qttest::liveComponentInstances(), 0u);
  }
  // A fetch that fails ends the source: the conversion finishes with what it has.
  qttest::failCall("GetMediaSample", 2);
  const std::string part = Bytes(Call(movie, "SoundRawDataKZV"));
  qttest::failCall("GetMediaSample", 0);
  const std::string whole = Bytes(Call(movie, "SoundRawDataKZV"));
  EXPECT_GT(part.size(), 0u);
  EXPECT_LT(part.size(), whole.size());
}

}  // namespace
}  // namespace kzvqt
