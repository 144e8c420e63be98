// Opening a long movie and reading its structure with our QuickTime (the file's movie
// atom: tracks, media, sample tables, descriptions), against ffprobe -show_streams
// -show_format on the same file, in one run. The movie -- an hour of 16 x 16 video at
// 25 frames a second and 44.1 kHz sound, made once by ffmpeg -- stays in the build folder
// for later runs. Prints the times and their ratio; fails only when the two disagree on
// the movie's tracks or duration.
#include <best_seconds.h>
#include <fixtures.h>

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestSeconds;

namespace {

struct Structure {
  long tracks = 0;
  double duration = 0;
  long samples = 0;
};

// What a program asks of a movie it opens: each track's media, time scale, duration,
// sample count and first sample description.
Structure ReadStructure(const std::string& path) {
  Structure structure;
  FSSpec spec{};
  short file = 0;
  Movie movie = nullptr;
  if (NativePathNameToFSSpec(const_cast<char*>(path.c_str()), &spec, 0) != noErr ||
      OpenMovieFile(&spec, &file, fsRdPerm) != noErr) {
    return structure;
  }
  short resourceID = 0;
  NewMovieFromFile(&movie, file, &resourceID, nullptr, newMovieActive, nullptr);
  CloseMovieFile(file);
  if (movie == nullptr) return structure;
  structure.tracks = GetMovieTrackCount(movie);
  structure.duration = static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
  Handle description = NewHandle(0);
  for (long t = 1; t <= structure.tracks; ++t) {
    Media media = GetTrackMedia(GetMovieIndTrack(movie, t));
    OSType type = 0;
    GetMediaHandlerDescription(media, &type, nullptr, nullptr);
    GetMediaTimeScale(media);
    GetMediaDuration(media);
    structure.samples += GetMediaSampleCount(media);
    GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(description));
  }
  DisposeHandle(description);
  DisposeMovie(movie);
  return structure;
}

std::string Probe(const std::string& path) {
  std::string output;
  FILE* pipe = popen(("ffprobe -v error -show_streams -show_format '" + path + "'").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  pclose(pipe);
  return output;
}

std::string LongMovie(int seconds) {
  const std::string path = std::string(KZV_BENCH_FOLDER) + "/quicktime_bench_" + std::to_string(seconds) + "s.mov";
  if (std::filesystem::exists(path)) return path;
  std::printf("making %s with ffmpeg (once)...\n", path.c_str());
  const std::string duration = std::to_string(seconds);
  const std::string command =
      "ffmpeg -hide_banner -nostdin -v error -y -f lavfi -i color=c=black:size=16x16:rate=25:duration=" + duration +
      " -f lavfi -i anullsrc=r=44100:cl=mono -t " + duration + " -c:v qtrle -c:a aac -b:a 24k -f mov '" + path +
      ".part' && mv '" + path + ".part' '" + path + "'";
  if (std::system(command.c_str()) != 0) std::exit(2);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 5);
  const std::string path = LongMovie(scale.pick(3600, 10));
  if (EnterMovies() != noErr) {
    std::fprintf(stderr, "QuickTime cannot be reached\n");
    return 1;
  }
  Structure structure;
  const double ours = BestSeconds(scale.runs, [&] { structure = ReadStructure(path); });
  std::string probed;
  const double theirs = BestSeconds(scale.runs, [&] { probed = Probe(path); });

  const qtfixtures::Probe probe = qtfixtures::ProbeFile(path);
  const bool agree = structure.tracks == static_cast<long>(probe.streams.size()) &&
                     std::fabs(structure.duration - probe.duration) < 0.01 && !probed.empty();
  std::printf("movie of %.0f s, %ld tracks, %ld samples\n", structure.duration, structure.tracks, structure.samples);
  std::printf("our QuickTime, open and read the structure: %8.4f s\n", ours);
  std::printf("ffprobe -show_streams -show_format:         %8.4f s\n", theirs);
  std::printf("ratio (ours / ffprobe): %.3f\n", ours / theirs);
  if (!agree) {
    std::fprintf(stderr, "we read %ld tracks and %.3f s, ffprobe %zu streams and %.3f s\n", structure.tracks,
                 structure.duration, probe.streams.size(), probe.duration);
    return 1;
  }
  ExitMovies();
  return qttest::liveMovies() == 0 ? 0 : 1;
}
