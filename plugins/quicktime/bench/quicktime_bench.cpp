// Opening long files with our QuickTime and reading their structure (tracks, media, sample
// tables, descriptions), against ffprobe -show_streams -show_format on the same file, as a
// whole process and as libavformat's open and stream information in this process, in one
// run. The files -- an hour of a movie (16 x 16 video at 25 frames a second, 44.1 kHz
// sound), of 8 kHz WAV sound, of 22.05 kHz MP3 sound and of an AVI (16 x 16 video at 25
// frames a second, 8 kHz sound), each made once by ffmpeg -- stay in the build folder for
// later runs. A movie file is opened; the others are imported. Prints the times and their
// ratios; fails only when we and ffprobe disagree on a file's tracks or duration.
#include <best_seconds.h>
#include <fixtures.h>

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>

extern "C" {
#include <libavformat/avformat.h>
}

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

// What ffprobe's -show_streams -show_format asks of libavformat, without starting a process.
unsigned ProbeInProcess(const std::string& path) {
  AVFormatContext* context = nullptr;
  if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) return 0;
  const unsigned streams = avformat_find_stream_info(context, nullptr) >= 0 ? context->nb_streams : 0;
  avformat_close_input(&context);
  return streams;
}

// The file, made by ffmpeg with these inputs and codecs the first time it is asked for.
std::string MadeOnce(const std::string& name, const std::string& arguments) {
  const std::string path = std::string(KZV_BENCH_FOLDER) + "/" + name;
  if (std::filesystem::exists(path)) return path;
  std::printf("making %s with ffmpeg (once)...\n", path.c_str());
  const std::string format = name.substr(name.rfind('.') + 1);
  const std::string command = "ffmpeg -hide_banner -nostdin -v error -y " + arguments + " -f " + format + " '" + path +
                              ".part' && mv '" + path + ".part' '" + path + "'";
  if (std::system(command.c_str()) != 0) std::exit(2);
  return path;
}

struct Subject {
  const char* what;
  const char* extension;
  const char* arguments;  // "%d" stands for the seconds
};

const Subject kSubjects[] = {
    {"movie file (opened)", "mov",
     "-f lavfi -i color=c=black:size=16x16:rate=25:duration=%d -f lavfi -i anullsrc=r=44100:cl=mono -t %d "
     "-c:v qtrle -c:a aac -b:a 24k"},
    {"WAV (imported)", "wav", "-f lavfi -i sine=frequency=440:sample_rate=8000:duration=%d -c:a pcm_s16le"},
    {"MP3 (imported)", "mp3",
     "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=%d -c:a libmp3lame -b:a 32k"},
    {"AVI (imported)", "avi",
     "-f lavfi -i color=c=black:size=16x16:rate=25:duration=%d -f lavfi -i sine=frequency=440:sample_rate=8000:"
     "duration=%d -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le"},
};

std::string WithSeconds(const char* arguments, int seconds) {
  std::string text = arguments;
  for (size_t at; (at = text.find("%d")) != std::string::npos;) text.replace(at, 2, std::to_string(seconds));
  return text;
}

// Times one file every way; false when we and ffprobe disagree on it.
bool Measure(const Subject& subject, int seconds, const BenchmarkScale& scale) {
  const std::string path = MadeOnce("quicktime_bench_" + std::to_string(seconds) + "s." + subject.extension,
                                    WithSeconds(subject.arguments, seconds));
  Structure structure;
  const double ours = BestSeconds(scale.runs, [&] { structure = ReadStructure(path); });
  std::string probed;
  const double process = BestSeconds(scale.runs, [&] { probed = Probe(path); });
  unsigned streams = 0;
  const double inProcess = BestSeconds(scale.runs, [&] { streams = ProbeInProcess(path); });

  const qtfixtures::Probe probe = qtfixtures::ProbeFile(path);
  std::printf("%s: %.0f s, %ld tracks, %ld samples\n", subject.what, structure.duration, structure.tracks,
              structure.samples);
  std::printf("  our QuickTime, open and read the structure: %8.4f s\n", ours);
  std::printf("  ffprobe -show_streams -show_format:         %8.4f s  ratio (ours / ffprobe) %.3f\n", process,
              ours / process);
  std::printf("  libavformat open and stream information:    %8.4f s  ratio (ours / libavformat) %.3f\n",
              inProcess, ours / inProcess);
  const bool agree = structure.tracks == static_cast<long>(probe.streams.size()) && streams == probe.streams.size() &&
                     std::fabs(structure.duration - probe.duration) < 0.01 && !probed.empty();
  if (!agree) {
    std::fprintf(stderr, "we read %ld tracks and %.3f s, ffprobe %zu streams and %.3f s\n", structure.tracks,
                 structure.duration, probe.streams.size(), probe.duration);
  }
  return agree;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 5);
  av_log_set_level(AV_LOG_QUIET);
  if (EnterMovies() != noErr) {
    std::fprintf(stderr, "QuickTime cannot be reached\n");
    return 1;
  }
  bool agree = true;
  for (const Subject& subject : kSubjects) agree = Measure(subject, scale.pick(3600, 10), scale) && agree;
  ExitMovies();
  return agree && qttest::liveMovies() == 0 ? 0 : 1;
}
