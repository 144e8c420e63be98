#include <iconv.h>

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
  auto* record = new StringRecord{};
  record->view.buffer = new unsigned char[length + 2];
  record->view.buffer[0] = static_cast<unsigned char>(std::min<size_t>(length, 255));
  if (length > 0) std::memcpy(record->view.buffer + 1, bytes, length);
  record->view.buffer[length + 1] = 0;
  record->view.length = static_cast<uint32_t>(length);
  record->encoding = encoding;
  auto s = reinterpret_cast<REALstring>(record);
  countWord(s) = 1;
  strings.insert(s);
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

struct IconvCloser {
  void operator()(iconv_t* cd) const {
    iconv_close(*cd);
    delete cd;
  }
};

bool Convert(const char* from, const char* to, const std::string& in, std::string& out) {
  iconv_t raw = iconv_open(to, from);
  if (raw == reinterpret_cast<iconv_t>(-1)) return false;
  std::unique_ptr<iconv_t, IconvCloser> cd(new iconv_t(raw));
  out.assign(in.size() * 4 + 4, '\0');
  char* inPtr = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  if (iconv(*cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
  out.resize(out.size() - outLeft);
  return true;
}

}  // namespace

REALstring HostState::convert(REALstring s, uint32_t encoding) {
  if (s == nullptr || !isLive(s)) return nullptr;
  auto* record = reinterpret_cast<StringRecord*>(s);
  const char* from = IconvName(record->encoding);
  const char* to = IconvName(encoding);
  if (from == nullptr || to == nullptr) return nullptr;
  std::string converted;
  if (!Convert(from, to, std::string(reinterpret_cast<char*>(s->buffer + 1), s->length), converted)) {
    return nullptr;
  }
  return newString(converted.data(), converted.size(), encoding);
}

}  // namespace rbhost
