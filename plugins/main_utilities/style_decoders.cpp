// The two style-data layouts, decoded into StyleDataListKZV runs. Counts, lengths and
// offsets in the data are never trusted: nothing outside `styles` or `text` is read.
#include "style_data.h"

namespace {

uint32_t BigEndian16(const unsigned char* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; }

int32_t BigEndian32(const unsigned char* p) {
  return static_cast<int32_t>((BigEndian16(p) << 16) | BigEndian16(p + 2));
}

// The text that runs take their characters from; runs keep its encoding.
class RunText {
 public:
  explicit RunText(REALstring text)
      : chars_(StringChars(text)),
        length_(static_cast<int32_t>(StringLength(text))),
        encoding_(length_ > 0 ? REALGetStringEncoding(text) : 0) {}

  int32_t length() const { return length_; }

  // The characters from `start` up to `end`, cut to the text; nil when that is empty.
  REALstring range(int32_t start, int32_t end) const {
    start = Clamp(start, 0, length_);
    end = Clamp(end, start, length_);
    return StringFromBytes(chars_ + start, end - start, encoding_);
  }

 private:
  static int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : value > high ? high : value;
  }

  const char* chars_;
  int32_t length_;
  uint32_t encoding_;
};

REALobject NewRun() { return PluginNewInstance("StyleDataKZV"); }

// Classic Mac OS style scrap, big-endian: a 16-bit run count, then 20-byte run records.
namespace mac {

constexpr uint32_t kHeaderSize = 2;
constexpr uint32_t kRecordSize = 20;

struct Scrap {
  const unsigned char* bytes;
  uint32_t runs;  // the records that lie wholly inside the data, at most the count given

  const unsigned char* record(uint32_t i) const { return bytes + kHeaderSize + kRecordSize * i; }
  int32_t firstCharacter(uint32_t i) const { return BigEndian32(record(i)); }
};

void Fill(StyleDataFields* fields, const unsigned char* record) {
  const uint32_t face = record[10];
  const uint32_t red = BigEndian16(record + 14);
  const uint32_t green = BigEndian16(record + 16);
  const uint32_t blue = BigEndian16(record + 18);
  fields->textOffset = BigEndian32(record);
  fields->textHeight = static_cast<int32_t>(BigEndian16(record + 4));
  fields->fontID = static_cast<int32_t>(BigEndian16(record + 8));
  fields->style = static_cast<int32_t>(face);
  fields->bold = (face & 0x01) != 0;
  fields->italic = (face & 0x02) != 0;
  fields->underline = (face & 0x04) != 0;
  fields->outline = (face & 0x08) != 0;
  fields->shadow = (face & 0x10) != 0;
  fields->condense = (face & 0x20) != 0;
  fields->extend = (face & 0x40) != 0;
  fields->textSize = static_cast<int32_t>(BigEndian16(record + 12));
  fields->red = static_cast<int32_t>(red);
  fields->green = static_cast<int32_t>(green);
  fields->blue = static_cast<int32_t>(blue);
  fields->textColor = static_cast<int32_t>(((red >> 8) << 16) | ((green >> 8) << 8) | (blue >> 8));
}

}  // namespace mac

// The host's Windows layout: one variable-length record per character.
namespace win {

enum : uint32_t { kBold = 0x01, kItalic = 0x02, kUnderline = 0x04, kFontName = 0x08, kColor = 0x10 };

struct Record {
  uint32_t flags;
  const unsigned char* fontName;
  uint32_t fontNameLength;
  const unsigned char* color;  // red, blue, green
  uint32_t size;
};

class Reader {
 public:
  Reader(const unsigned char* bytes, uint32_t length) : at_(bytes), end_(bytes + length) {}

  // The next record; false at the end or when the record would run past it.
  bool next(Record& record) {
    const unsigned char* p = at_;
    if (!has(p, 1)) return false;
    record = Record{*p++, nullptr, 0, nullptr, 0};
    if (record.flags & kFontName) {
      if (!has(p, 1)) return false;
      record.fontNameLength = *p++;
      if (!has(p, record.fontNameLength)) return false;
      record.fontName = p;
      p += record.fontNameLength;
    }
    if (record.flags & kColor) {
      if (!has(p, 3)) return false;
      record.color = p;
      p += 3;
    }
    if (!has(p, 1)) return false;
    record.size = *p++;
    at_ = p;
    return true;
  }

 private:
  bool has(const unsigned char* p, uint32_t n) const { return static_cast<uint32_t>(end_ - p) >= n; }

  const unsigned char* at_;
  const unsigned char* end_;
};

void Fill(StyleDataFields* fields, const Record& record) {
  fields->style = static_cast<int32_t>(record.flags & (kBold | kItalic | kUnderline));
  fields->bold = (record.flags & kBold) != 0;
  fields->italic = (record.flags & kItalic) != 0;
  fields->underline = (record.flags & kUnderline) != 0;
  fields->textSize = static_cast<int32_t>(record.size);
  if (record.fontName != nullptr) {
    fields->fontName =
        StringFromBytes(record.fontName, static_cast<int32_t>(record.fontNameLength), kREALEncodingMacRoman);
    fields->fontAvailable = fields->fontName != nullptr;
  }
  if (record.color != nullptr) {
    fields->colorAvailable = true;
    fields->red = record.color[0] * 257;
    fields->blue = record.color[1] * 257;
    fields->green = record.color[2] * 257;
  }
}

}  // namespace win

const unsigned char* Bytes(REALstring s) { return reinterpret_cast<const unsigned char*>(StringChars(s)); }

}  // namespace

REALobject DecompileMacStyleData(REALstring text, REALstring styles) {
  const uint32_t length = StringLength(styles);
  if (length < mac::kHeaderSize + mac::kRecordSize) return nullptr;
  const uint32_t given = BigEndian16(Bytes(styles));
  const uint32_t present = (length - mac::kHeaderSize) / mac::kRecordSize;
  const mac::Scrap scrap{Bytes(styles), given < present ? given : present};
  const RunText runText(text);

  StyleRunCollection runs;
  for (uint32_t i = 0; i < scrap.runs; ++i) {
    REALobject run = NewRun();
    if (run == nullptr) continue;
    StyleDataFields* fields = StyleData(run);
    mac::Fill(fields, scrap.record(i));
    if (runText.length() > 0) {
      // A run ends where the next begins; the last one read ends with the text.
      const int32_t start = fields->textOffset;
      const int32_t end = i + 1 < scrap.runs ? scrap.firstCharacter(i + 1) : runText.length();
      fields->text = runText.range(start, end);
      fields->textLength = static_cast<int32_t>(StringLength(fields->text));
    }
    runs.append(run);
  }
  return runs.toList();
}

REALobject DecompileWinStyleData(REALstring text, REALstring styles) {
  if (StringLength(styles) == 0) return nullptr;
  const RunText runText(text);
  win::Reader reader(Bytes(styles), StringLength(styles));

  StyleRunCollection runs;
  win::Record record;
  // One record per character: the character follows the record's place, runs or not.
  for (int32_t character = 0; reader.next(record); ++character) {
    REALobject run = NewRun();
    if (run == nullptr) continue;
    StyleDataFields* fields = StyleData(run);
    win::Fill(fields, record);
    fields->text = runText.range(character, character + 1);
    runs.append(run);
  }
  return runs.toList();
}
