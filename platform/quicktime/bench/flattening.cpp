// Flattening a movie of 1 GB (640 x 480 raw video at 25 frames a second and 48 kHz stereo
// PCM sound, in ffmpeg's chunks) as a plug-in does: the movie opened, FlattenMovie into a
// new file, the movie disposed of -- against ffmpeg copying every stream into a new movie
// file (-c copy), in one run. Prints the times and their ratio; fails only when the files
// written do not hold the source's tracks, samples and duration.
#include <best_seconds.h>

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_files.h"

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestSeconds;

namespace {

constexpr double kFrameBytes = 640.0 * 480 * 3;
constexpr double kSoundBytesPerSecond = 48000.0 * 4;

Movie OpenMovie(const std::string& path) {
  FSSpec spec{};
  short file = 0;
  Movie movie = nullptr;
  if (NativePathNameToFSSpec(const_cast<char*>(path.c_str()), &spec, 0) != noErr ||
      OpenMovieFile(&spec, &file, fsRdPerm) != noErr) {
    return nullptr;
  }
  short resourceID = 0;
  NewMovieFromFile(&movie, file, &resourceID, nullptr, newMovieActive, nullptr);
  CloseMovieFile(file);
  return movie;
}

OSErr Flatten(const std::string& from, const std::string& to) {
  Movie movie = OpenMovie(from);
  if (movie == nullptr) return invalidMovie;
  FSSpec spec{};
  NativePathNameToFSSpec(const_cast<char*>(to.c_str()), &spec, 0);
  FlattenMovie(movie, flattenAddMovieToDataFork, &spec, FOUR_CHAR_CODE("TVOD"), -1,
               createMovieFileDeleteCurFile | createMovieFileDontCreateResFile, nullptr, nullptr);
  const OSErr error = GetMoviesError();
  DisposeMovie(movie);
  return error;
}

// What a movie file holds: its tracks, every track's samples and its duration in seconds.
struct Holding {
  long tracks = 0;
  long samples = 0;
  double seconds = 0;
};

Holding HoldingOf(const std::string& path) {
  Holding holding;
  Movie movie = OpenMovie(path);
  if (movie == nullptr) return holding;
  holding.tracks = GetMovieTrackCount(movie);
  for (long t = 1; t <= holding.tracks; ++t) holding.samples += GetMediaSampleCount(GetTrackMedia(GetMovieIndTrack(movie, t)));
  holding.seconds = static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
  DisposeMovie(movie);
  return holding;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 3);
  const int seconds = scale.pick(1024 * 1024 * 1024.0 / (25 * kFrameBytes + kSoundBytesPerSecond), 1.0) + 0.5;
  const std::string folder = KZV_BENCH_FOLDER;
  const std::string source = qtbench::MadeOnce(
      "flattening_bench_" + std::to_string(seconds) + "s.mov",
      "-f lavfi -i color=c=gray:size=640x480:rate=25:duration=" + std::to_string(seconds) +
          " -f lavfi -i anoisesrc=r=48000:d=" + std::to_string(seconds) +
          " -ac 2 -c:v rawvideo -pix_fmt rgb24 -c:a pcm_s16le");
  if (EnterMovies() != noErr) {
    std::fprintf(stderr, "QuickTime cannot be reached\n");
    return 1;
  }
  const std::string ours = folder + "/flattened by us.mov";
  const std::string theirs = folder + "/copied by ffmpeg.mov";
  OSErr error = noErr;
  const double flattening = BestSeconds(scale.runs, [&] { error = Flatten(source, ours); });
  bool copied = false;
  const double copying = BestSeconds(scale.runs, [&] {
    copied = qtbench::Ran("ffmpeg -hide_banner -nostdin -v error -y -i '" + source + "' -map 0 -c copy '" + theirs + "'");
  });
  const double bytes = static_cast<double>(std::filesystem::file_size(source));
  std::printf("flattening a movie of %.0f MiB (%d s of raw 640x480 video and 48 kHz PCM)\n", bytes / (1 << 20),
              seconds);
  std::printf("  our QuickTime, FlattenMovie:  %8.4f s  (%.0f MiB/s)\n", flattening, bytes / (1 << 20) / flattening);
  std::printf("  ffmpeg -c copy:               %8.4f s  ratio (ours / ffmpeg) %.3f\n", copying, flattening / copying);

  const Holding held = HoldingOf(source);
  const Holding written = HoldingOf(ours);
  const Holding copy = HoldingOf(theirs);
  ExitMovies();
  const bool agree = error == noErr && copied && held.tracks == 2 && written.tracks == held.tracks &&
                     written.samples == held.samples && std::fabs(written.seconds - held.seconds) < 0.01 &&
                     copy.tracks == held.tracks;
  if (!agree) {
    std::fprintf(stderr, "error %d; %ld tracks of %ld samples, %.3f s, written %ld of %ld, %.3f s\n", error, held.tracks,
                 held.samples, held.seconds, written.tracks, written.samples, written.seconds);
  }
  std::filesystem::remove(ours);
  std::filesystem::remove(theirs);
  return agree && qttest::liveMovies() == 0 ? 0 : 1;
}
