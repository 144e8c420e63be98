// Pictures of every frame of a minute of H.264 video (640 x 360, 25 frames a second, two
// B-frames between references) as a plug-in takes them through our QuickTime -- the
// picture at each frame's time, made a Windows bitmap (GetDIBFromPICT, what the host builds
// its picture from), both disposed of -- against ffmpeg decoding the same frames to raw
// 32-bit pixels, as a process writing them to a pipe and as libavcodec and libswscale in
// this process, in one run. Prints the times and their ratios; fails only when a picture is
// missing or the counts of frames disagree.
#include <best_seconds.h>

#include <windows.h>

#include <qt/QuickTime.h>
#include <quicktime_test_control.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <string>
#include <vector>

#include "bench_files.h"

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestSeconds;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kRate = 25;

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

// The pictures of every frame, in order; how many there were.
long PicturesOfEveryFrame(const std::string& path, long frames) {
  Movie movie = OpenMovie(path);
  if (movie == nullptr) return 0;
  const TimeScale scale = GetMovieTimeScale(movie);
  long made = 0;
  for (long frame = 0; frame < frames; ++frame) {
    PicHandle picture = GetMoviePict(movie, static_cast<TimeValue>(int64_t{scale} * frame / kRate));
    if (picture == nullptr) continue;
    HANDLE bitmap = GetDIBFromPICT(picture);
    if (bitmap != nullptr) {
      GlobalFree(bitmap);
      ++made;
    }
    KillPicture(picture);
  }
  DisposeMovie(movie);
  return made;
}

// ffmpeg's frames as raw BGRA through a pipe; how many came.
long FfmpegFrames(const std::string& path) {
  FILE* pipe = popen(("ffmpeg -hide_banner -nostdin -v error -i '" + path + "' -f rawvideo -pix_fmt bgra -").c_str(), "r");
  if (pipe == nullptr) return 0;
  std::vector<char> buffer(1 << 20);
  uint64_t bytes = 0;
  for (size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) bytes += got;
  pclose(pipe);
  return static_cast<long>(bytes / (uint64_t{4} * kWidth * kHeight));
}

// The same in this process: the video stream decoded by libavcodec (its own threads, as
// ffmpeg's), each frame converted by libswscale into one buffer of BGRA pixels.
long LibavFrames(const std::string& path) {
  AVFormatContext* input = nullptr;
  if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return 0;
  long frames = 0;
  const int stream = avformat_find_stream_info(input, nullptr) >= 0
                         ? av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)
                         : -1;
  const AVCodec* decoder = stream >= 0 ? avcodec_find_decoder(input->streams[stream]->codecpar->codec_id) : nullptr;
  AVCodecContext* codec = decoder != nullptr ? avcodec_alloc_context3(decoder) : nullptr;
  if (codec != nullptr && avcodec_parameters_to_context(codec, input->streams[stream]->codecpar) >= 0 &&
      avcodec_open2(codec, decoder, nullptr) >= 0) {
    std::vector<uint8_t> pixels(size_t{4} * kWidth * kHeight);
    uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    const int strides[4] = {4 * kWidth, 0, 0, 0};
    SwsContext* scaler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const auto receive = [&] {
      while (avcodec_receive_frame(codec, frame) >= 0) {
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      kWidth, kHeight, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        ++frames;
      }
    };
    while (av_read_frame(input, packet) >= 0) {
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) receive();
      av_packet_unref(packet);
    }
    avcodec_send_packet(codec, nullptr);
    receive();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
  avcodec_free_context(&codec);
  avformat_close_input(&input);
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 3);
  av_log_set_level(AV_LOG_QUIET);
  const int seconds = scale.pick(60, 2);
  const std::string path = qtbench::MadeOnce(
      "pictures_bench_" + std::to_string(seconds) + "s.mov",
      "-f lavfi -i testsrc2=size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ":rate=" +
          std::to_string(kRate) + ":duration=" + std::to_string(seconds) +
          " -c:v libx264 -pix_fmt yuv420p -bf 2 -g 50");
  if (EnterMovies() != noErr) {
    std::fprintf(stderr, "QuickTime cannot be reached\n");
    return 1;
  }
  const long frames = long{seconds} * kRate;
  long pictures = 0, piped = 0, decoded = 0;
  const double ours = BestSeconds(scale.runs, [&] { pictures = PicturesOfEveryFrame(path, frames); });
  const double process = BestSeconds(scale.runs, [&] { piped = FfmpegFrames(path); });
  const double inProcess = BestSeconds(scale.runs, [&] { decoded = LibavFrames(path); });
  std::printf("pictures of every frame of %d s of %dx%d H.264 at %d a second (%ld frames)\n", seconds, kWidth,
              kHeight, kRate, frames);
  std::printf("  our QuickTime, GetMoviePict and GetDIBFromPICT:  %8.4f s\n", ours);
  std::printf("  ffmpeg to raw BGRA through a pipe:               %8.4f s  ratio (ours / ffmpeg) %.3f\n", process,
              ours / process);
  std::printf("  libavcodec and libswscale in this process:       %8.4f s  ratio (ours / libav) %.3f\n", inProcess,
              ours / inProcess);
  ExitMovies();
  const bool agree = pictures == frames && piped == frames && decoded == frames;
  if (!agree) std::fprintf(stderr, "%ld pictures, %ld frames from ffmpeg, %ld decoded\n", pictures, piped, decoded);
  return agree && qttest::liveMovies() == 0 && qttest::liveHandles() == 0 ? 0 : 1;
}
