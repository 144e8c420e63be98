#include "file_format/flattening.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "file_format/atom_bytes.h"
#include "file_format/atoms.h"
#include "files/files.h"
#include "files/native_files.h"
#include "library.h"

namespace qtimpl {

namespace {

constexpr uint64_t kLargestCompactAtom = 0xFFFFFFFFu;
constexpr size_t kCopyBlock = 4 << 20;
// Bytes of a file the system copies itself rather than through the buffer.
constexpr uint64_t kSystemCopy = 256 << 10;

// Bytes of one source that go into a chunk, one after the other.
struct SourceRange {
  size_t source;
  uint64_t offset;
  uint64_t size;
};

// One chunk of the flattened file: samples of one track and one description, whose
// bytes are the ranges from `firstRange` on.
struct Piece {
  size_t track;
  uint32_t samples;
  uint32_t descriptionIndex;
  long double seconds;  // the decode time of its first sample
  uint64_t size;
  size_t firstRange;
  size_t rangeCount;
};

struct Plan {
  std::vector<const TrackRecord*> tracks;
  std::vector<std::shared_ptr<ByteSource>> sources;
  std::vector<SourceRange> ranges;
  std::vector<Piece> pieces;  // in the order the file holds them
  uint64_t sampleBytes = 0;
};

// The source a description's samples are read from, resolved once.
size_t SourceIndex(Plan& plan, MediaRecord& media, uint32_t descriptionIndex) {
  const std::string& description = media.descriptions.at(descriptionIndex - 1);
  int16_t dataRefIndex = 1;
  if (description.size() >= sizeof(SampleDescription)) {
    std::memcpy(&dataRefIndex, description.data() + offsetof(SampleDescription, dataRefIndex), 2);
  }
  SourceOf(media, static_cast<uint16_t>(dataRefIndex));
  const std::shared_ptr<ByteSource>& source = media.dataReferences[static_cast<uint16_t>(dataRefIndex) - 1].source;
  const auto known = std::find(plan.sources.begin(), plan.sources.end(), source);
  if (known != plan.sources.end()) return static_cast<size_t>(known - plan.sources.begin());
  plan.sources.push_back(source);
  return plan.sources.size() - 1;
}

// The last sample whose decode time is before `limit`.
uint32_t LastBefore(const SampleTable& table, int64_t limit) {
  const auto at = table.sampleAt(limit);
  if (!at) return table.sampleCount;
  return at->time < limit ? at->sample : at->sample - 1;
}

// A track's samples as pieces of at most half a second each (at least one sample), and
// never two descriptions in one piece. Every range is checked against its source here, so
// that a sample the file cannot hold fails before anything is written.
void PlanTrack(Plan& plan, size_t trackIndex, MediaRecord& media) {
  const SampleTable& table = media.samples;
  const int64_t halfSecond = std::max<int64_t>(1, media.timeScale / 2);
  for (uint32_t sample = 1; sample <= table.sampleCount;) {
    const auto first = table.locate(sample);
    Check(first.has_value(), invalidSampleTable);
    const size_t source = SourceIndex(plan, media, first->descriptionIndex);
    const uint64_t available = plan.sources[source]->size();
    Piece piece{trackIndex, 0, first->descriptionIndex,
                static_cast<long double>(first->time) / media.timeScale, 0, plan.ranges.size(), 0};
    const uint32_t byTime = std::max(sample, LastBefore(table, first->time + halfSecond));
    uint32_t next = sample;
    while (next <= byTime) {
      const auto where = table.locate(next);
      Check(where.has_value(), invalidSampleTable);
      if (where->descriptionIndex != piece.descriptionIndex) break;
      const uint32_t last = std::min(where->lastSampleOfChunk, byTime);
      const uint64_t bytes = table.bytesOf(next, last);
      Check(where->offset <= available && bytes <= available - where->offset, couldNotResolveDataRef);
      SourceRange* previous = piece.rangeCount > 0 ? &plan.ranges.back() : nullptr;
      if (previous != nullptr && previous->source == source && previous->offset + previous->size == where->offset) {
        previous->size += bytes;
      } else {
        plan.ranges.push_back({source, where->offset, bytes});
        ++piece.rangeCount;
      }
      piece.samples += last - next + 1;
      piece.size += bytes;
      next = last + 1;
    }
    plan.sampleBytes += piece.size;
    plan.pieces.push_back(piece);
    sample = next;
  }
}

Plan PlanOf(MovieRecord& movie, const FlattenChoices& choices) {
  Plan plan;
  for (auto& track : movie.tracks) {
    if (!track->media || (choices.activeTracksOnly && !track->enabled)) continue;
    PlanTrack(plan, plan.tracks.size(), *track->media);
    plan.tracks.push_back(track.get());
  }
  if (choices.interleave) {
    std::stable_sort(plan.pieces.begin(), plan.pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.seconds < b.seconds; });
  }
  return plan;
}

// The layouts of the tracks when the samples start at `dataStart`.
std::vector<ChunkLayout> LayoutsFrom(const Plan& plan, uint64_t dataStart) {
  std::vector<ChunkLayout> layouts(plan.tracks.size());
  uint64_t at = dataStart;
  for (const Piece& piece : plan.pieces) {
    ChunkLayout& layout = layouts[piece.track];
    layout.offsets.push_back(at);
    const auto chunk = static_cast<uint32_t>(layout.offsets.size());
    if (layout.chunks.empty() || layout.chunks.back().samplesPerChunk != piece.samples ||
        layout.chunks.back().descriptionIndex != piece.descriptionIndex) {
      layout.chunks.push_back({chunk, piece.samples, piece.descriptionIndex});
    }
    at += piece.size;
  }
  return layouts;
}

std::string FileTypeAtom() {
  AtomBuilder out;
  const size_t ftyp = out.begin(FOUR_CHAR_CODE("ftyp"));
  out.u32(FOUR_CHAR_CODE("qt  "));
  out.u32(0x20050300);
  out.u32(FOUR_CHAR_CODE("qt  "));
  out.end(ftyp);
  return out.out;
}

// The media data atom's header: a 64-bit size when 32 bits do not hold it.
std::string MediaDataHeader(uint64_t sampleBytes) {
  AtomBuilder out;
  if (sampleBytes + 8 <= kLargestCompactAtom) {
    out.u32(static_cast<uint32_t>(sampleBytes + 8));
    out.u32(FOUR_CHAR_CODE("mdat"));
  } else {
    out.u32(1);
    out.u32(FOUR_CHAR_CODE("mdat"));
    out.u64(sampleBytes + 16);
  }
  return out.out;
}

// What goes before the samples and after them.
struct Framing {
  std::string before;
  std::string after;
};

Framing FramingOf(const MovieRecord& movie, const Plan& plan, bool movieFirst) {
  const std::string head = FileTypeAtom() + MediaDataHeader(plan.sampleBytes);
  if (!movieFirst) {
    return {head, SelfContainedMovieAtom(movie, plan.tracks, LayoutsFrom(plan, head.size()))};
  }
  // The movie atom's size depends on where the samples start, which depends on its size:
  // it settles once its chunk offsets keep their width.
  std::string moov;
  for (size_t size = 0;;) {
    moov = SelfContainedMovieAtom(movie, plan.tracks, LayoutsFrom(plan, head.size() + size));
    if (moov.size() == size) break;
    size = moov.size();
  }
  return {FileTypeAtom() + moov + MediaDataHeader(plan.sampleBytes), ""};
}

// A file written from its start, through a buffer.
class Output {
 public:
  explicit Output(native::PlainFile& file) : file_(file), buffer_(kCopyBlock) {}
  void put(const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const size_t count = std::min(bytes.size() - done, room());
      std::memcpy(buffer_.data() + filled_, bytes.data() + done, count);
      filled_ += count;
      done += count;
      if (room() == 0) flush();
    }
  }
  // `count` bytes of the source at `offset`: copied by the system from a file where it
  // can, else read straight into the buffer.
  void copy(const ByteSource& source, uint64_t offset, uint64_t count) {
    if (const native::PlainFile* from = source.file(); from != nullptr && count >= kSystemCopy) {
      flush();
      const size_t copied = file_.copyFrom(*from, offset, static_cast<size_t>(count), written_);
      written_ += copied;
      offset += copied;
      count -= copied;
    }
    while (count > 0) {
      const size_t part = static_cast<size_t>(std::min<uint64_t>(count, room()));
      Check(source.read(offset, buffer_.data() + filled_, part), couldNotResolveDataRef);
      filled_ += part;
      offset += part;
      count -= part;
      if (room() == 0) flush();
    }
  }
  void flush() {
    WriteAt(file_, written_, buffer_.data(), filled_);
    written_ += filled_;
    filled_ = 0;
  }

 private:
  size_t room() const { return buffer_.size() - filled_; }
  native::PlainFile& file_;
  std::vector<char> buffer_;
  size_t filled_ = 0;
  uint64_t written_ = 0;
};

// Tells the progress each time another hundredth of the samples is written.
class ProgressSteps {
 public:
  ProgressSteps(const FlattenProgress& progress, uint64_t total) : progress_(progress), total_(total) {}
  void advance(uint64_t bytes) {
    done_ += bytes;
    if (total_ == 0 || (done_ - told_) * 100 < total_) return;
    told_ = done_;
    tell(static_cast<Fixed>(static_cast<long double>(done_) / total_ * 0x10000));
  }
  void tell(Fixed fraction) {
    if (!progress_) return;
    const OSErr answer = progress_(fraction);
    if (answer != noErr) Fail(answer);
  }

 private:
  const FlattenProgress& progress_;
  uint64_t total_;
  uint64_t done_ = 0;
  uint64_t told_ = 0;
};

void WriteFlattened(const Plan& plan, const Framing& framing, native::PlainFile& file,
                    const FlattenProgress& progress) {
  Output out(file);
  ProgressSteps steps(progress, plan.sampleBytes);
  out.put(framing.before);
  for (const Piece& piece : plan.pieces) {
    for (size_t r = piece.firstRange; r < piece.firstRange + piece.rangeCount; ++r) {
      const SourceRange& range = plan.ranges[r];
      out.copy(*plan.sources[range.source], range.offset, range.size);
    }
    steps.advance(piece.size);
  }
  out.put(framing.after);
  out.flush();
  steps.tell(0x10000);
}

// A file written beside `path`, put in its place once complete and removed if it never is.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& path) : path_(path) {
    native::FileError error = native::FileError::Other;
    file_ = native::PlainFile::CreateBeside(path, made_, error);
    if (!file_.isOpen()) Fail(ErrorOf(error));
  }
  ~ReplacementFile() {
    if (committed_) return;
    file_ = native::PlainFile();
    native::RemoveFile(made_);
  }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  native::PlainFile& file() { return file_; }
  void commit() {
    file_ = native::PlainFile();
    Check(native::MoveIntoPlace(made_, path_), ioErr);
    committed_ = true;
  }

 private:
  std::string path_;
  std::string made_;
  native::PlainFile file_;
  bool committed_ = false;
};

}  // namespace

struct FlattenedFile::Contents {
  Plan plan;
  Framing framing;
};

FlattenedFile::FlattenedFile(MovieRecord& movie, const FlattenChoices& choices) : contents_(new Contents) {
  contents_->plan = PlanOf(movie, choices);
  contents_->framing = FramingOf(movie, contents_->plan, choices.movieFirst);
}

FlattenedFile::~FlattenedFile() = default;

void FlattenedFile::writeTo(const std::string& path, const FlattenProgress& progress) const {
  ReplacementFile file(path);
  WriteFlattened(contents_->plan, contents_->framing, file.file(), progress);
  file.commit();
}

}  // namespace qtimpl
