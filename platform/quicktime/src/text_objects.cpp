#include "text_objects.h"

#include <cstring>

#include <kzv/text_conversion.h>

#include "seam_parts.h"

#include "library.h"
#include "objects.h"

namespace qtimpl {

namespace {

struct TextObject {
  std::u16string text;
  // The creator's own reference.
  long references = 1;
};

ObjectTable<TextObject>& texts() { return processWide<ObjectTable<TextObject>>(); }

CFStringRef Made(std::u16string text) {
  auto object = std::make_unique<TextObject>();
  object->text = std::move(text);
  return texts().add<CFStringRef>(std::move(object));
}

// iconv's name of an encoding a text can be made from.
const char* IconvName(CFStringEncoding encoding) {
  switch (encoding) {
    case kCFStringEncodingMacRoman: return "MACINTOSH";
    case kCFStringEncodingWindowsLatin1: return "WINDOWS-1252";
    case kCFStringEncodingASCII: return "ASCII";
    case kCFStringEncodingUTF8: return "UTF-8";
    default: return nullptr;
  }
}

}  // namespace

std::string Utf8Of(CFStringRef text) {
  TextObject* object = texts().find(text);
  Check(object != nullptr, paramErr);
  const auto utf8 = kzv::Utf8FromUtf16(object->text);
  Check(utf8.has_value(), paramErr);
  return *utf8;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* characters, CFIndex count) {
  // Null characters are accepted for an empty text, but not with a count above zero.
  Check(count >= 0 && (characters != nullptr || count == 0), paramErr);
  // The characters may sit at any address (a host string's, one byte into its buffer).
  std::u16string text(static_cast<size_t>(count), u'\0');
  if (count > 0) std::memcpy(text.data(), characters, static_cast<size_t>(count) * sizeof(UniChar));
  return Made(std::move(text));
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
  const char* name = IconvName(encoding);
  // IconvName gives null for an encoding outside its list, which fails just as a null text does.
  Check(text != nullptr && name != nullptr, paramErr);
  // The text goes through UTF-8 on its way to UTF-16; bytes that do not convert fail with paramErr
  // and no object is made.
  const auto utf8 = kzv::ConvertText(text, name, "UTF-8");
  Check(utf8.has_value(), paramErr);
  const auto utf16 = kzv::Utf16FromUtf8(*utf8);
  Check(utf16.has_value(), paramErr);
  return Made(*utf16);
}

// Releasing what is no text object is nothing.
void CFRelease(CFTypeRef object) {
  TextObject* text = texts().find(object);
  // The count is touched only for an object found in the table, which removes it when the last
  // reference goes.
  if (text != nullptr && --text->references == 0) texts().remove(object);
}

}  // namespace qtimpl

namespace qtseam {

size_t liveTextObjects() { return qtimpl::texts().size(); }

}  // namespace qtseam
