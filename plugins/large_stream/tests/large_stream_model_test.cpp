// A random sequence of reads, writes of every width and both byte orders, Length and
// Position changes on one file stream, checked step by step against a model of the file
// kept here, and the file's bytes checked at the end.
#include <random_source.h>

#include "large_stream_fixture.h"

namespace {

using rbhost::ObjectRef;
using rbhost::Value;

// The file as the stream should leave it: its bytes and the position, which may lie
// beyond the end. Writing there fills the gap with zero bytes.
struct FileModel {
  std::string bytes;
  int64_t position = 0;
  // Matters to integer and decode alone; read and write move raw bytes whatever its value.
  bool littleEndian = false;

  int64_t size() const { return static_cast<int64_t>(bytes.size()); }
  // Gives at most count bytes and moves by what it found: with 10 bytes and position 8, read(4)
  // gives two bytes and leaves the position at 10. The early return also keeps substr from
  // throwing when the position lies beyond the end.
  std::string read(int32_t count) {
    if (count <= 0 || position >= size()) return {};
    std::string found = bytes.substr(static_cast<size_t>(position), static_cast<size_t>(count));
    position += static_cast<int64_t>(found.size());
    return found;
  }
  void write(const std::string& data) {
    // Has to come before the resize: writing nothing beyond the end must not lengthen the file.
    if (data.empty()) return;
    if (position > size()) bytes.resize(static_cast<size_t>(position), '\0');
    // Overwrites as far as old bytes reach and appends the rest. With 10 bytes, position 8 and 5
    // bytes of data, two are replaced by five and the size becomes 13.
    bytes.replace(static_cast<size_t>(position), std::min(data.size(), bytes.size() - static_cast<size_t>(position)),
                  data);
    position += static_cast<int64_t>(data.size());
  }
  std::string integer(int32_t value, int width) const {
    std::string encoded(static_cast<size_t>(width), '\0');
    for (int i = 0; i < width; ++i) {
      // At width 2 the value 0x1234 takes shifts 8 and 0, giving 12 34; little-endian takes 0 and
      // 8, giving 34 12.
      const int shift = 8 * (littleEndian ? i : width - 1 - i);
      encoded[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> shift);
    }
    return encoded;
  }
  int32_t decode(const std::string& encoded) const {
    const int width = static_cast<int>(encoded.size());
    uint32_t bits = 0;
    for (int i = 0; i < width; ++i) {
      const int shift = 8 * (littleEndian ? i : width - 1 - i);
      // The step through unsigned char keeps a byte such as 0xFF from being sign-extended and
      // setting the higher bits as well.
      bits |= static_cast<uint32_t>(static_cast<unsigned char>(encoded[static_cast<size_t>(i)])) << shift;
    }
    // Two bytes are sign-extended, a single byte is not: FF FE decodes to -2, but FE alone to 254.
    return width == 2 ? static_cast<int16_t>(bits) : static_cast<int32_t>(bits);
  }
};

class LargeStreamModelTest : public LargeStreamTest {
 protected:
  rbhost::testing::RandomSource random_{19700101};
  FileModel model_;
  Value stream_;
  int step_ = 0;

  int32_t RandomCount() { return random_.uniform(0, 15) == 0 ? random_.uniform(-2, 0) : random_.uniform(1, 200); }
  // Gives 1, 2 or 4, which are also the indexes of the names in kReads and kWrites; the null
  // entries at 0 and 3 are not reached.
  int32_t Width() { return 1 << random_.uniform(0, 2); }

  void ExpectRead(const Value& result, const std::string& expected, const char* what) {
    if (expected.empty()) {
      // The stream answers nil, not an empty string, when there is nothing to give.
      ASSERT_TRUE(result.isNil()) << what << " at step " << step_;
    } else {
      ASSERT_EQ(result.text(), expected) << what << " at step " << step_;
    }
  }

  void Step() {
    static const char* const kReads[] = {nullptr, "ReadByte", "ReadShort", nullptr, "ReadLong"};
    static const char* const kWrites[] = {nullptr, "WriteByte", "WriteShort", nullptr, "WriteLong"};
    switch (random_.uniform(0, 11)) {
      case 0: {
        const int32_t count = RandomCount();
        return ExpectRead(Call(stream_, "Read", {count}), model_.read(count), "Read");
      }
      case 1: {
        const int32_t count = RandomCount();
        Value block = Call(stream_, "ReadBlock", {count});
        const std::string expected = model_.read(count);
        if (expected.empty()) return ExpectRead(block, expected, "ReadBlock");
        ASSERT_FALSE(block.isNil()) << "ReadBlock at step " << step_;
        const auto size = static_cast<size_t>(host().memoryBlockSize(block.object()));
        ASSERT_EQ(std::string(reinterpret_cast<char*>(host().memoryBlockBytes(block.object())), size), expected)
            << "ReadBlock at step " << step_;
        return;
      }
      case 2:
      case 3: {
        const std::string bytes = random_.bytes(random_.uniform(1, 200));
        Write(stream_, bytes);
        return model_.write(bytes);
      }
      case 4: {
        const int32_t size = random_.uniform(0, 100);
        ObjectRef block = host().memoryBlock(size);
        const std::string bytes = random_.bytes(size);
        std::copy(bytes.begin(), bytes.end(), host().memoryBlockBytes(block));
        const int32_t count = random_.uniform(-1, 120);
        Call(stream_, "WriteBlock", {block, count});
        if (count > 0) model_.write(bytes.substr(0, static_cast<size_t>(count)));
        return;
      }
      case 5: {
        const int width = Width();
        const int32_t value = Call(stream_, kReads[width]).integer();
        const std::string found = model_.read(width);
        const int32_t expected = found.size() == static_cast<size_t>(width) ? model_.decode(found) : 0;
        ASSERT_EQ(value, expected) << kReads[width] << " at step " << step_;
        return;
      }
      case 6:
      case 7: {
        const int width = Width();
        const auto value = static_cast<int32_t>(random_.word());
        Call(stream_, kWrites[width], {value});
        return model_.write(model_.integer(value, width));
      }
      case 8: {
        Value result = Call(stream_, "ReadPString");
        const std::string length = model_.read(1);
        const std::string expected =
            length.empty() || length[0] == 0 ? std::string() : model_.read(static_cast<unsigned char>(length[0]));
        return ExpectRead(result, expected, "ReadPString");
      }
      case 9: {
        const std::string bytes = random_.bytes(random_.uniform(1, 280));
        Call(stream_, "WritePString", {Bytes(bytes)});
        const auto length = static_cast<unsigned char>(std::min<size_t>(bytes.size(), 255));
        return model_.write(static_cast<char>(length) + bytes.substr(0, length));
      }
      case 10: {
        const double length =
            random_.uniform(0, 10) == 0 ? -1.0 : random_.uniform(0, static_cast<int32_t>(model_.size()) + 300);
        Set(stream_, "Length", length);
        if (length >= 0) model_.bytes.resize(static_cast<size_t>(length), '\0');
        return;
      }
      case 11: {
        if (random_.uniform(0, 3) == 0) {
          model_.littleEndian = !model_.littleEndian;
          return Set(stream_, "LittleEndian", model_.littleEndian);
        }
        const int32_t position = random_.uniform(0, 10) == 0
                                     ? random_.uniform(-3, -1)
                                     : random_.uniform(0, static_cast<int32_t>(model_.size()) + 100);
        Set(stream_, "Position", static_cast<double>(position));
        if (position >= 0) model_.position = position;
        return;
      }
    }
  }

  void ExpectSameState() {
    ASSERT_EQ(Number(stream_, "Position"), static_cast<double>(model_.position)) << "step " << step_;
    ASSERT_EQ(Number(stream_, "Length"), static_cast<double>(model_.size())) << "step " << step_;
    // EOF means exactly at the end: a position beyond the length answers false.
    ASSERT_EQ(Flag(stream_, "EOF"), model_.position == model_.size()) << "step " << step_;
  }
};

TEST_F(LargeStreamModelTest, RandomOperationsAgreeWithTheModel) {
  const std::string path = tree_.path("model");
  stream_ = Create(path);
  ASSERT_FALSE(stream_.isNil());
  for (step_ = 0; step_ < 4000; ++step_) {
    // An ASSERT inside Step leaves just that function; this macro ends the test at the first
    // difference, before later steps pile up on it.
    ASSERT_NO_FATAL_FAILURE(Step());
    ASSERT_NO_FATAL_FAILURE(ExpectSameState());
  }
  Call(stream_, "Close");
  stream_ = Value();
  EXPECT_EQ(FileBytes(path), model_.bytes);
}

}  // namespace
