/*
 * Makes, counts, frees and converts the strings handed to plug-ins. newString enters each one in
 * the host's set of live strings with a count of 1, and lock and unlock consult that set before
 * touching the record, so a stale pointer is recorded as a fault instead of being read. The unlock
 * that brings the count to 0 removes the string from the set and frees it.
 */
#include <kzv/text_conversion.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "state.h"

namespace rbhost {

uint32_t& HostState::countWord(REALstring s) const {
  auto* record = reinterpret_cast<StringRecord*>(s);
  return stringCountWord == 0 ? record->view.hostWord0 : record->word4;
}

REALstring HostState::newString(const void* bytes, size_t length, uint32_t encoding) {
  auto owned = std::make_unique<StringRecord>();
  StringRecord* record = owned.get();
  // Room for a length byte, the text and a closing zero: "abc" takes 5 bytes. The length byte
  // stops at 255, so a text of 300 bytes stores 255 there and 300 in view.length.
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[length + 2]);
  record->view.buffer = buffer.get();
  record->view.buffer[0] = static_cast<unsigned char>(std::min<size_t>(length, 255));
  if (length > 0) std::memcpy(record->view.buffer + 1, bytes, length);
  record->view.buffer[length + 1] = 0;
  record->view.length = static_cast<uint32_t>(length);
  record->encoding = encoding;
  auto s = reinterpret_cast<REALstring>(record);
  countWord(s) = 1;
  strings.insert(s);
  // Ownership is given up only after the insert, which may throw; until then both blocks are freed
  // on the way out.
  buffer.release();
  owned.release();
  return s;
}

void HostState::lock(REALstring s) {
  if (s == nullptr) return;
  if (!isLive(s)) return fault("lock of a string that is not alive");
  ++countWord(s);
}

void HostState::unlock(REALstring s) {
  if (s == nullptr) return;
  if (!isLive(s)) return fault("unlock of a string that is not alive");
  if (countWord(s) == 0) return fault("unlock of a string whose count is 0");
  if (--countWord(s) == 0) {
    strings.erase(s);
    delete[] s->buffer;
    delete reinterpret_cast<StringRecord*>(s);
  }
}

namespace {

const char* IconvName(uint32_t encoding) {
  switch (encoding) {
    case kREALEncodingMacRoman: return "MACINTOSH";
    case kREALEncodingUTF16: return "UTF-16LE";
    case kREALEncodingWindowsLatin1: return "WINDOWS-1252";
    case kREALEncodingASCII: return "ASCII";
    case kREALEncodingUTF8: return "UTF-8";
    default: return nullptr;
  }
}

}  // namespace

// The result is a new string with its own count of 1, and s keeps its count.
REALstring HostState::convert(REALstring s, uint32_t encoding) {
  if (s == nullptr || !isLive(s)) return nullptr;
  auto* record = reinterpret_cast<StringRecord*>(s);
  const char* from = IconvName(record->encoding);
  const char* to = IconvName(encoding);
  if (from == nullptr || to == nullptr) return nullptr;
  const std::optional<std::string> converted =
      kzv::ConvertText({reinterpret_cast<char*>(s->buffer + 1), s->length}, from, to);
  if (!converted) return nullptr;
  return newString(converted->data(), converted->size(), encoding);
}

}  // namespace rbhost
