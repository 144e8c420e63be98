#include "file_format/sample_descriptions.h"

#include <cstring>
#include <initializer_list>

namespace qtimpl {

namespace {

struct Field {
  uint16_t offset;
  uint8_t width;  // 2, 4 or 8 bytes
};

struct Layout {
  OSType mediaType;
  int16_t soundVersion;  // for sound: the version the layout is for; else -1
  std::initializer_list<Field> fields;
};

const Field kHeader[] = {{0, 4}, {4, 4}, {8, 4}, {12, 2}, {14, 2}};

// The fields after the common header, by media (and for sound by version).
const Layout kLayouts[] = {
    {FOUR_CHAR_CODE("vide"), -1,
     {{16, 2}, {18, 2}, {20, 4}, {24, 4}, {28, 4}, {32, 2}, {34, 2}, {36, 4}, {40, 4}, {44, 4}, {48, 2}, {82, 2},
      {84, 2}}},
    {FOUR_CHAR_CODE("soun"), 0, {{16, 2}, {18, 2}, {20, 4}, {24, 2}, {26, 2}, {28, 2}, {30, 2}, {32, 4}}},
    {FOUR_CHAR_CODE("soun"), 1,
     {{16, 2}, {18, 2}, {20, 4}, {24, 2}, {26, 2}, {28, 2}, {30, 2}, {32, 4}, {36, 4}, {40, 4}, {44, 4}, {48, 4}}},
    {FOUR_CHAR_CODE("soun"), 2,
     {{16, 2}, {18, 2}, {20, 4}, {24, 2}, {26, 2}, {28, 2}, {30, 2}, {32, 4}, {36, 4}, {40, 8}, {48, 4}, {52, 4},
      {56, 4}, {60, 4}, {64, 4}, {68, 4}}},
    {FOUR_CHAR_CODE("text"), -1,
     {{16, 4}, {20, 4}, {24, 2}, {26, 2}, {28, 2}, {30, 2}, {32, 2}, {34, 2}, {36, 2}, {38, 4}, {42, 2}, {44, 2},
      {46, 2}, {50, 2}, {52, 2}, {54, 2}, {56, 2}}},
    {FOUR_CHAR_CODE("tmcd"), -1, {{16, 4}, {20, 4}, {24, 4}, {28, 4}}},
    {FOUR_CHAR_CODE("qd3d"), -1, {{16, 4}, {20, 4}, {24, 4}}},
    {FOUR_CHAR_CODE("flsh"), -1, {{16, 4}, {20, 4}, {24, 4}}},
    {FOUR_CHAR_CODE("sprt"), -1, {{16, 4}, {20, 4}, {24, 4}}},
    {FOUR_CHAR_CODE("musi"), -1, {{16, 4}}},
};

void Reverse(std::string& bytes, const Field& field) {
  if (field.offset + field.width > bytes.size()) return;
  for (int i = 0; i < field.width / 2; ++i)
    std::swap(bytes[field.offset + i], bytes[field.offset + field.width - 1 - i]);
}

const Layout* LayoutFor(OSType mediaType, int16_t soundVersion) {
  for (const Layout& layout : kLayouts) {
    if (layout.mediaType == mediaType && (layout.soundVersion < 0 || layout.soundVersion == soundVersion))
      return &layout;
  }
  return nullptr;
}

// Turns every number of the record around, within the bytes there are.
std::string Turned(OSType mediaType, std::string bytes, int16_t soundVersion) {
  for (const Field& field : kHeader) Reverse(bytes, field);
  if (const Layout* layout = LayoutFor(mediaType, soundVersion)) {
    for (const Field& field : layout->fields) Reverse(bytes, field);
  }
  return bytes;
}

int16_t BigEndianVersion(const std::string& bytes) {
  return bytes.size() >= 18 ? static_cast<int16_t>(static_cast<unsigned char>(bytes[16]) << 8 |
                                                   static_cast<unsigned char>(bytes[17]))
                            : 0;
}

template <typename T>
void Put(std::string& bytes, size_t offset, T value) {
  std::memcpy(&bytes[offset], &value, sizeof value);
}

}  // namespace

std::string NativeDescription(OSType mediaType, std::string fileBytes) {
  const int16_t version = BigEndianVersion(fileBytes);
  return Turned(mediaType, std::move(fileBytes), version);
}

std::string FileDescription(OSType mediaType, std::string nativeBytes) {
  const auto version = static_cast<int16_t>(DescriptionField(nativeBytes, 16, 2));
  return Turned(mediaType, std::move(nativeBytes), version);
}

uint32_t DescriptionField(const std::string& description, size_t offset, size_t width) {
  if (offset + width > description.size()) return 0;
  uint32_t value = 0;
  std::memcpy(&value, description.data() + offset, width > 4 ? 4 : width);
  return value;
}

std::string DefaultDescription(OSType mediaType, const DescriptionFields& fields) {
  std::string bytes;
  if (mediaType == FOUR_CHAR_CODE("vide")) {
    bytes.assign(sizeof(ImageDescription), '\0');
    Put<int16_t>(bytes, 16, 0);
    Put<uint32_t>(bytes, 20, FOUR_CHAR_CODE("appl"));
    Put<int32_t>(bytes, 28, 0x200);  // normal quality
    Put<int16_t>(bytes, 32, fields.width);
    Put<int16_t>(bytes, 34, fields.height);
    Put<int32_t>(bytes, 36, 72 << 16);
    Put<int32_t>(bytes, 40, 72 << 16);
    Put<int16_t>(bytes, 48, 1);
    const std::string name = fields.codecName.substr(0, 31);
    bytes[50] = static_cast<char>(name.size());
    std::memcpy(&bytes[51], name.data(), name.size());
    Put<int16_t>(bytes, 82, fields.depth);
    Put<int16_t>(bytes, 84, -1);
  } else if (mediaType == FOUR_CHAR_CODE("soun")) {
    return SoundDescriptionBytes(fields);
  } else if (mediaType == FOUR_CHAR_CODE("text")) {
    bytes.assign(60, '\0');
  } else {
    bytes.assign(sizeof(SampleDescription), '\0');
  }
  Put<int32_t>(bytes, 0, static_cast<int32_t>(bytes.size()));
  Put<uint32_t>(bytes, 4, fields.format);
  Put<int16_t>(bytes, 14, 1);
  return bytes;
}

}  // namespace qtimpl
