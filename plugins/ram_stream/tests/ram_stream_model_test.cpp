// A long random sequence of reads, looks, writes, Length, Position and MemoryUsed changes
// on one stream, checked step by step against a model of the stream kept here.
//
// Bytes the stream has never been given (a gap left by a write beyond the end, or room a
// buffer gained) have no defined value. The model learns such a byte the first time a read
// shows it and expects the same value from then on.
#include <optional>
#include <random_source.h>

#include "ram_stream_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

// Serves both as the size of the first buffer, which Create(0) gives, and as the spare room added
// past the end when the buffer has to grow.
constexpr int32_t kGrowth = 32768;

// An empty optional marks a byte whose value is not known yet. The size of the vector stands for
// MemoryUsed, so bytes beyond Length are kept too: after Length is cut and raised again, the model
// expects the old values to reappear.
struct StreamModel {
  std::vector<std::optional<uint8_t>> buffer = std::vector<std::optional<uint8_t>>(kGrowth);  // MemoryUsed bytes
  int32_t position = 0;
  int32_t length = 0;
  bool littleEndian = false;

  int32_t memoryUsed() const { return static_cast<int32_t>(buffer.size()); }
  bool eof() const { return position >= length; }

  // Only ever raises length. The buffer is resized only when the end lies beyond it: with 32768
  // bytes, an end of 32768 still fits, while 32769 gives 65537. Bytes between the old length and
  // the new end keep whatever the model knew of them, which may be nothing.
  void extend(int64_t end) {
    if (length >= end) return;
    if (memoryUsed() < end) buffer.resize(static_cast<size_t>(end + kGrowth));
    length = static_cast<int32_t>(end);
  }
  // A negative position or an empty string changes nothing, not even length. The extension has to
  // come first, because the loop indexes the buffer up to the new end.
  void put(const std::string& bytes) {
    if (position < 0 || bytes.empty()) return;
    extend(int64_t{position} + static_cast<int64_t>(bytes.size()));
    for (unsigned char c : bytes) buffer[static_cast<size_t>(position++)] = c;
  }
  // Where a read of `count` at Position + `skip` starts, and how many bytes it finds.
  std::pair<int32_t, int32_t> span(int32_t skip, int32_t count) const {
    // With position 8, length 10, skip 1 and count 5, the read starts at 9 and finds min(5, 1) = 1
    // byte. A position beyond length makes the difference negative, and the final max turns that
    // into 0.
    if (position < 0 || count <= 0) return {0, 0};
    const int64_t start = int64_t{position} + skip;
    const int64_t n = std::min<int64_t>(count, length - start);
    return {static_cast<int32_t>(start), static_cast<int32_t>(std::max<int64_t>(n, 0))};
  }
  // A negative value makes extend do nothing, and the clamp then gives 0. For a value above
  // length, extend has already made the buffer large enough, so the upper bound does not cut it.
  void setLength(int32_t value) {
    extend(value);
    length = std::clamp(value, 0, memoryUsed());
  }
  // Shrinking forgets the bytes cut off, and room gained later comes back as unknown. Position is
  // left alone, even when it now lies beyond the data.
  void setMemoryUsed(int32_t size) {
    buffer.resize(static_cast<size_t>(size));
    length = std::min(length, size);
  }
};

class RamStreamModelTest : public RamStreamTest {
 protected:
  // The constant seed makes a run repeatable, so the step number in a failure message can be
  // reached again.
  rbhost::testing::RandomSource random_{20240611};
  StreamModel model_;
  ObjectRef stream_;
  int step_ = 0;

  // Both bounds of uniform are included, so about one count in 21 is between -3 and 0, for which a
  // read has to answer nil. The rest ask for 1 to 300 bytes.
  int32_t RandomCount() { return random_.uniform(0, 20) == 0 ? random_.uniform(-3, 0) : random_.uniform(1, 300); }

  // Checks `found`, read at `start`, against the model, learning bytes it had no value for.
  void Agree(int32_t start, const std::string& found, const char* what) {
    // The start and size come from span, which stops at length, so the index stays inside the
    // model's buffer. A failed assertion leaves only this function; the loop in the test body is
    // what stops the run.
    for (size_t i = 0; i < found.size(); ++i) {
      std::optional<uint8_t>& expected = model_.buffer[start + i];
      const auto actual = static_cast<uint8_t>(found[i]);
      if (!expected) expected = actual;
      ASSERT_EQ(*expected, actual) << what << " byte " << start + i << " at step " << step_;
    }
  }

  void ReadBytes(bool advance, bool asBlock) {
    const int32_t count = RandomCount();
    const char* method = asBlock ? (advance ? "ReadBlock" : "LookBlock") : (advance ? "Read" : "Look");
    Value result = Call(stream_, method, {count});
    // The model's position still has its value from before the call, so span describes the read
    // just made. It moves only at the end of this function.
    const auto [start, n] = model_.span(0, count);
    if (n == 0) {
      ASSERT_TRUE(result.isNil()) << method << " at step " << step_;
      return;
    }
    ASSERT_FALSE(result.isNil()) << method << " at step " << step_;
    std::string found;
    if (asBlock) {
      ASSERT_EQ(host().memoryBlockSize(result.object()), n);
      found.assign(reinterpret_cast<const char*>(host().memoryBlockBytes(result.object())), static_cast<size_t>(n));
    } else {
      ASSERT_EQ(host().stringEncoding(result.stringRef()), kREALEncodingUnknown);
      found = result.text();
    }
    ASSERT_EQ(found.size(), static_cast<size_t>(n)) << method;
    Agree(start, found, method);
    if (advance) model_.position += n;
  }

  void ReadInteger(bool advance) {
    static const char* const kReads[] = {"ReadByte", "ReadShort", "ReadLong"};
    static const char* const kLooks[] = {"LookByte", "LookShort", "LookLong"};
    const int kind = random_.uniform(0, 2);
    const int width = 1 << kind;
    // The integer is fetched before the model is consulted, because its bytes may be ones the
    // model has yet to learn.
    const int32_t value = Call(stream_, (advance ? kReads : kLooks)[kind]).integer();
    const auto [start, n] = model_.span(0, width);
    if (n < width) {
      ASSERT_EQ(value, 0) << kReads[kind] << " short at step " << step_;
    } else {
      // Turns the value back into the bytes it was read from, so Agree can compare or learn them
      // one by one. For a big-endian short of 0x1234, byte 0 uses shift 8 and gives 0x12, and byte
      // 1 uses shift 0 and gives 0x34; little-endian swaps the shifts.
      std::string bytes(static_cast<size_t>(width), '\0');
      for (int i = 0; i < width; ++i) {
        const int shift = 8 * (model_.littleEndian ? i : width - 1 - i);
        bytes[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> shift);
      }
      Agree(start, bytes, kReads[kind]);
      // The value itself: unsigned bytes, sign-extended shorts.
      if (width == 1) {
        ASSERT_TRUE(value >= 0 && value <= 255) << value;
      } else if (width == 2) {
        ASSERT_TRUE(value >= -32768 && value <= 32767) << value;
      }
    }
    // A short read moves too: with 3 bytes left, ReadLong answers 0 and goes forward by 3.
    if (advance) model_.position += n;
  }

  void WriteInteger() {
    static const char* const kWrites[] = {"WriteByte", "WriteShort", "WriteLong"};
    const int kind = random_.uniform(0, 2);
    const int width = 1 << kind;
    // A full 32-bit value goes to the byte and short writes as well, which checks that they store
    // only the low 8 or 16 bits.
    const auto value = static_cast<int32_t>(random_.word());
    Call(stream_, kWrites[kind], {value});
    std::string bytes(static_cast<size_t>(width), '\0');
    for (int i = 0; i < width; ++i) {
      const int shift = 8 * (model_.littleEndian ? i : width - 1 - i);
      bytes[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> shift);
    }
    model_.put(bytes);
  }

  void ReadPString(bool advance) {
    // A length byte the model has no value for is learnt first, with a look.
    const auto [at, present] = model_.span(0, 1);
    // The length byte decides how much the call below should return, so it must be known
    // beforehand. LookByte leaves Position alone and so does not disturb the call being tested.
    if (present == 1 && !model_.buffer[at]) {
      Agree(at, std::string(1, static_cast<char>(Call(stream_, "LookByte").integer())), "LookByte");
    }
    Value result = Call(stream_, advance ? "ReadPString" : "LookPString");
    const int32_t length = present == 1 ? *model_.buffer[at] : 0;
    // The model has not moved yet, so the text starts one past position for a read and a look
    // alike. With length byte 5 and two bytes after it, n is 2, and a read moves 1 + 2 = 3.
    const auto [start, n] = present == 1 && length > 0 ? model_.span(1, length) : std::pair<int32_t, int32_t>{0, 0};
    if (n == 0) {
      ASSERT_TRUE(result.isNil()) << "PString at step " << step_;
    } else {
      ASSERT_EQ(result.text().size(), static_cast<size_t>(n)) << "PString at step " << step_;
      Agree(start, result.text(), "PString");
    }
    if (advance) model_.position += present + n;
  }

  void WriteBlock() {
    const int32_t size = random_.uniform(0, 200);
    ObjectRef block = host().memoryBlock(size);
    const std::string bytes = random_.bytes(size);
    std::copy(bytes.begin(), bytes.end(), host().memoryBlockBytes(block));
    // Counts reach 260 while blocks hold at most 200 bytes, so some calls ask for more than the
    // block has. The model then takes min(count, size), and a count of 0 or less writes nothing.
    const int32_t count = random_.uniform(0, 10) == 0 ? random_.uniform(-2, 0) : random_.uniform(1, 260);
    Call(stream_, "WriteBlock", {block, count});
    if (count > 0) model_.put(bytes.substr(0, static_cast<size_t>(std::min(count, size))));
  }

  void Step() {
    switch (random_.uniform(0, 15)) {
      case 0: return ReadBytes(true, false);
      case 1: return ReadBytes(false, false);
      case 2: return ReadBytes(random_.uniform(0, 1) == 0, true);
      case 3:
      case 4: {
        const std::string bytes = random_.bytes(random_.uniform(1, 300));
        Write(stream_, bytes);
        return model_.put(bytes);
      }
      case 5: return WriteBlock();
      case 6:
      case 7: return ReadInteger(random_.uniform(0, 2) != 0);
      case 8:
      case 9: return WriteInteger();
      case 10: return ReadPString(random_.uniform(0, 1) == 0);
      case 11: {
        const std::string bytes = random_.bytes(random_.uniform(1, 300));
        Call(stream_, "WritePString", {Bytes(bytes)});
        const auto length = static_cast<char>(std::min<size_t>(bytes.size(), 255));
        return model_.put(length + bytes.substr(0, static_cast<size_t>(static_cast<unsigned char>(length))));
      }
      case 12: {
        const int32_t length =
            random_.uniform(0, 8) == 0 ? random_.uniform(-5, 70000) : random_.uniform(0, model_.length + 500);
        Set(stream_, "Length", length);
        return model_.setLength(length);
      }
      case 13: {
        const int32_t position = random_.uniform(0, 10) == 0 ? random_.uniform(-3, model_.length + 40000)
                                                             : random_.uniform(0, model_.length);
        Set(stream_, "Position", position);
        model_.position = position;
        return;
      }
      case 14: {
        if (random_.uniform(0, 5) != 0) return;
        const int32_t size = random_.uniform(0, model_.length + 1000);
        Set(stream_, "MemoryUsed", size);
        return model_.setMemoryUsed(size);
      }
      case 15: {
        model_.littleEndian = !model_.littleEndian;
        return Set(stream_, "LittleEndian", model_.littleEndian);
      }
    }
  }

  void ExpectSameState() {
    ASSERT_EQ(Int(stream_, "Position"), model_.position) << "step " << step_;
    ASSERT_EQ(Int(stream_, "Length"), model_.length) << "step " << step_;
    ASSERT_EQ(Int(stream_, "MemoryUsed"), model_.memoryUsed()) << "step " << step_;
    ASSERT_EQ(Flag(stream_, "EOF"), model_.eof()) << "step " << step_;
  }
};

TEST_F(RamStreamModelTest, RandomOperationsAgreeWithTheModel) {
  // A guess of 0 gives 32768 bytes, which is what the model's buffer starts with. Any other guess
  // above 1 would make the MemoryUsed check fail at once.
  stream_ = Create(0);
  for (step_ = 0; step_ < 30000; ++step_) {
    // The assertions in the helpers end only the helper. Without this wrapper the loop would go on
    // with a model that no longer matches the stream, and bury the first failure under later ones.
    ASSERT_NO_FATAL_FAILURE(Step());
    ASSERT_NO_FATAL_FAILURE(ExpectSameState());
  }
  // Every byte the model knows is still there.
  Set(stream_, "Position", 0);
  ASSERT_NO_FATAL_FAILURE(Agree(0, Call(stream_, "Look", {model_.length}).text(), "final contents"));
  stream_.reset();
}

}  // namespace
