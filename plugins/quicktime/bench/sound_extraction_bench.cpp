// SoundRawDataKZV through the host on a ten-minute movie of PCM sound and one of AAC sound
// (44.1 kHz stereo), against ffmpeg decoding the same files to s16le stereo 44.1 kHz into
// a pipe, in one run. The files, made once by ffmpeg, stay in the build folder for later
// runs. Prints the times and their ratios; fails only when the extraction gives another
// number of samples than ffmpeg does (beyond the encoder's delay of compressed sound, which
// ffmpeg leaves out by the movie's edit list).
#include <best_seconds.h>
#include <plugin_test.h>

#include <rbhost/host.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestSeconds;

namespace {

constexpr long kFrameBytes = 4;
constexpr long kLongestDelay = 4096;  // frames

std::string MadeOnce(const std::string& name, const std::string& arguments) {
  const std::string path = std::string(KZV_BENCH_FOLDER) + "/" + name;
  if (std::filesystem::exists(path)) return path;
  std::printf("making %s with ffmpeg (once)...\n", path.c_str());
  const std::string command =
      "ffmpeg -hide_banner -nostdin -v error -y " + arguments + " -f mov '" + path + ".part' && mv '" + path +
      ".part' '" + path + "'";
  if (std::system(command.c_str()) != 0) std::exit(2);
  return path;
}

// The bytes ffmpeg decodes the file's sound to, read from its pipe and counted.
long DecodedByFfmpeg(const std::string& path) {
  FILE* pipe = popen(("ffmpeg -hide_banner -nostdin -v error -i '" + path + "' -f s16le -ac 2 -ar 44100 -").c_str(), "r");
  if (pipe == nullptr) return -1;
  static char buffer[1 << 16];
  long total = 0;
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) total += static_cast<long>(got);
  pclose(pipe);
  return total;
}

struct Subject {
  const char* what;
  const char* name;
  const char* codec;
};

const Subject kSubjects[] = {
    {"PCM ('twos')", "pcm", "-c:a pcm_s16be"},
    {"AAC ('mp4a')", "aac", "-c:a aac -b:a 128k"},
};

bool Measure(rbhost::Host& host, const Subject& subject, int seconds, const BenchmarkScale& scale) {
  const std::string path =
      MadeOnce("sound_extraction_bench_" + std::string(subject.name) + "_" + std::to_string(seconds) + "s.mov",
               "-f lavfi -i 'sine=frequency=440:sample_rate=44100:duration=" + std::to_string(seconds) +
                   "' -ac 2 " + subject.codec);
  const rbhost::Value movie = host.call(rbhost::Value(host.folderItem(path)), "OpenAsMovieKZV", {});
  if (movie.isNil()) {
    std::fprintf(stderr, "%s: the movie does not open\n", path.c_str());
    return false;
  }
  long ours = -1;
  const double extracted = BestSeconds(scale.runs, [&] {
    const rbhost::Value raw = host.call(movie, "SoundRawDataKZV", {});
    ours = raw.isNil() ? -1 : host.memoryBlockSize(raw.object());
  });
  long theirs = -1;
  const double decoded = BestSeconds(scale.runs, [&] { theirs = DecodedByFfmpeg(path); });
  std::printf("%s, %d s: %ld bytes extracted, %ld decoded by ffmpeg\n", subject.what, seconds, ours, theirs);
  std::printf("  SoundRawDataKZV:                       %8.4f s\n", extracted);
  std::printf("  ffmpeg -f s16le -ac 2 -ar 44100 (pipe): %8.4f s  ratio (ours / ffmpeg) %.3f\n", decoded,
              extracted / decoded);
  const long delay = ours - theirs;
  const bool agree = theirs > 0 && delay >= 0 && delay % kFrameBytes == 0 && delay <= kLongestDelay * kFrameBytes;
  if (!agree) std::fprintf(stderr, "%s: %ld bytes against ffmpeg's %ld\n", subject.what, ours, theirs);
  return agree;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 3);
  rbhost::Host host;
  host.load(rbhost::testing::PluginPath("KZVQuickTimePlugin"));
  bool agree = true;
  for (const Subject& subject : kSubjects) agree = Measure(host, subject, scale.pick(600, 10), scale) && agree;
  return agree ? 0 : 1;
}
