#include "codecs/libav.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qtimpl {

namespace {

constexpr int kBufferSize = 32 * 1024;

// One set of decoder options per stream, as avformat_find_stream_info takes them.
class StreamOptions {
 public:
  explicit StreamOptions(unsigned streams) : options_(streams, nullptr) {
    for (AVDictionary*& options : options_) av_dict_set_int(&options, "max_pixels", kLargestFramePixels, 0);
  }
  ~StreamOptions() {
    for (AVDictionary*& options : options_) av_dict_free(&options);
  }
  StreamOptions(const StreamOptions&) = delete;
  StreamOptions& operator=(const StreamOptions&) = delete;
  AVDictionary** get() { return options_.empty() ? nullptr : options_.data(); }

 private:
  std::vector<AVDictionary*> options_;
};

}  // namespace

int LibavInput::Read(void* opaque, uint8_t* buffer, int size) {
  auto* input = static_cast<LibavInput*>(opaque);
  const uint64_t total = input->source_->size();
  if (input->position_ >= total) return AVERROR_EOF;
  const auto count = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(size), total - input->position_));
  if (!input->source_->read(input->position_, buffer, count)) return AVERROR(EIO);
  input->position_ += count;
  return static_cast<int>(count);
}

int64_t LibavInput::Seek(void* opaque, int64_t offset, int whence) {
  auto* input = static_cast<LibavInput*>(opaque);
  const auto total = static_cast<int64_t>(input->source_->size());
  if ((whence & AVSEEK_SIZE) != 0) return total;
  int64_t target = offset;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: break;
    case SEEK_CUR: target += static_cast<int64_t>(input->position_); break;
    case SEEK_END: target += total; break;
    default: return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  input->position_ = static_cast<uint64_t>(target);
  return target;
}

void SilenceFfmpeg() {
  static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
  (void)quiet;
}

std::unique_ptr<LibavInput> LibavInput::Open(std::shared_ptr<ByteSource> source, const std::string& name,
                                             const char* format) {
  SilenceFfmpeg();
  std::unique_ptr<LibavInput> input(new LibavInput);
  input->source_ = std::move(source);
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
  if (buffer == nullptr) return nullptr;
  input->io_ = avio_alloc_context(buffer, kBufferSize, 0, input.get(), Read, nullptr, Seek);
  if (input->io_ == nullptr) {
    av_free(buffer);
    return nullptr;
  }
  input->context_ = avformat_alloc_context();
  if (input->context_ == nullptr) return nullptr;
  input->context_->pb = input->io_;
  input->context_->flags |= AVFMT_FLAG_CUSTOM_IO;
  const AVInputFormat* named = format != nullptr ? av_find_input_format(format) : nullptr;
  // avformat_open_input frees the context when it fails.
  if (avformat_open_input(&input->context_, name.c_str(), named, nullptr) < 0) return nullptr;
  StreamOptions options(input->context_->nb_streams);
  if (avformat_find_stream_info(input->context_, options.get()) < 0) return nullptr;
  return input;
}

LibavInput::~LibavInput() {
  if (context_ != nullptr) avformat_close_input(&context_);
  if (io_ != nullptr) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
}

std::string LibavInput::formatName() const {
  const std::string names = context_->iformat->name;
  return names.substr(0, names.find(','));
}

}  // namespace qtimpl
