#include "components/data_handlers.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "files/files.h"
#include "files/native_files.h"
#include "library.h"
#include "memory.h"

namespace qtimpl {

namespace {

constexpr OSType kPointer = FOUR_CHAR_CODE("ptr ");
constexpr OSType kURL = FOUR_CHAR_CODE("url ");
constexpr OSType kAlias = FOUR_CHAR_CODE("alis");

uint32_t BigEndian32(const char* bytes) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

void AppendBigEndian32(std::string& bytes, uint32_t value) {
  for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// A length-prefixed text, as the extensions hold it.
std::string PascalText(const std::string& bytes) {
  if (bytes.empty()) return std::string();
  const size_t length = std::min<size_t>(static_cast<unsigned char>(bytes[0]), bytes.size() - 1);
  return bytes.substr(1, length);
}

// The pointer record, then extensions as atoms: size and type (big-endian) and the data.
OpenedReference OpenPointer(const std::string& bytes) {
  Check(bytes.size() >= sizeof(PointerDataRefRecord), invalidDataRef);
  PointerDataRefRecord record;
  std::memcpy(&record, bytes.data(), sizeof record);
  Check(record.data != nullptr && record.dataLength >= 0, invalidDataRef);
  OpenedReference opened{OutsideBytes(record.data, static_cast<uint64_t>(record.dataLength)), "", ""};
  for (size_t at = sizeof record; bytes.size() - at >= 8;) {
    const uint32_t size = BigEndian32(bytes.data() + at);
    const OSType type = BigEndian32(bytes.data() + at + 4);
    Check(size >= 8 && size <= bytes.size() - at, invalidDataRef);
    const std::string data = bytes.substr(at + 8, size - 8);
    if (type == FOUR_CHAR_CODE("fnam")) opened.fileName = PascalText(data);
    if (type == FOUR_CHAR_CODE("mime")) opened.mimeType = PascalText(data);
    at += size;
  }
  return opened;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The native path of a file URL, its escapes undone; a URL of any other scheme leads
// nowhere here.
std::string PathOfURL(const std::string& url) {
  const size_t colon = url.find(':');
  const bool hasScheme = colon != std::string::npos && colon > 1 &&
                         std::all_of(url.begin(), url.begin() + static_cast<long>(colon), [](unsigned char c) {
                           return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                         });
  if (!hasScheme) return url;
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Check(scheme == "file", couldNotResolveDataRef);
  std::string rest = url.substr(colon + 1);
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    Check(host.empty() || host == "localhost", couldNotResolveDataRef);
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
  }
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      // An escaped NUL would cut the path short and name another file.
      const char escaped = static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      Check(escaped != '\0', couldNotResolveDataRef);
      path.push_back(escaped);
      i += 2;
    } else {
      path.push_back(rest[i]);
    }
  }
  return native::PathOfUrlPath(path);
}

OpenedReference OpenFileAt(const std::string& path) {
  Check(!path.empty(), couldNotResolveDataRef);
  return {FileBytes(path), native::FileNameOf(path), ""};
}

std::string ReferenceWithExtensions(const DataHandlerObject& handler) {
  std::string bytes = handler.reference;
  for (const auto& extension : handler.extensions) {
    AppendBigEndian32(bytes, static_cast<uint32_t>(extension.second.size() + 8));
    AppendBigEndian32(bytes, extension.first);
    bytes += extension.second;
  }
  return bytes;
}

DataHandlerObject& HandlerOf(DataHandler handler) {
  return InstanceAs<DataHandlerObject>(handler, kDataHandlerType);
}

}  // namespace

std::unique_ptr<ComponentObject> OpenDataHandler(const ComponentEntry& entry) {
  return std::make_unique<DataHandlerObject>(entry.description.componentSubType);
}

OpenedReference OpenDataReference(OSType type, const std::string& bytes) {
  if (type == kPointer) return OpenPointer(bytes);
  if (type == kURL) return OpenFileAt(PathOfURL(bytes.substr(0, bytes.find('\0'))));
  if (type == kAlias) return OpenFileAt(PathOfAlias(bytes));
  Fail(cantFindHandler);
}

OSErr OpenADataHandler(Handle dataRef, OSType dataHandlerSubType, Handle, OSType, TimeBase, long flags,
                       ComponentInstance* handler) {
  Check(handler != nullptr && (flags & kDataHCanRead) != 0, paramErr);
  *handler = nullptr;
  const std::string reference = BytesOf(dataRef).copy();
  const Component component = FindComponent(kDataHandlerType, dataHandlerSubType);
  Check(component != nullptr, cantFindHandler);
  if (dataHandlerSubType == kPointer) OpenPointer(reference);  // a record that points nowhere is refused now
  const ComponentInstance opened = OpenInstance(component);
  HandlerOf(opened).reference = reference;
  *handler = opened;
  return noErr;
}

// Replaces an extension of the same type.
ComponentResult DataHSetDataRefExtension(DataHandler handler, Handle extension, OSType idType) {
  DataHandlerObject& object = HandlerOf(handler);
  std::string bytes = BytesOf(extension).copy();
  for (auto& existing : object.extensions) {
    if (existing.first == idType) {
      existing.second = std::move(bytes);
      return noErr;
    }
  }
  object.extensions.emplace_back(idType, std::move(bytes));
  return noErr;
}

ComponentResult DataHGetDataRefExtension(DataHandler handler, Handle* extension, OSType idType) {
  Check(extension != nullptr, paramErr);
  *extension = nullptr;
  for (const auto& existing : HandlerOf(handler).extensions) {
    if (existing.first == idType) {
      *extension = NewHandleWith(existing.second);
      return noErr;
    }
  }
  Fail(paramErr);
}

ComponentResult DataHGetDataRef(DataHandler handler, Handle* dataRef) {
  Check(dataRef != nullptr, paramErr);
  *dataRef = nullptr;
  *dataRef = NewHandleWith(ReferenceWithExtensions(HandlerOf(handler)));
  return noErr;
}

ComponentResult DataHGetFileSize(DataHandler handler, long* size) {
  Check(size != nullptr, paramErr);
  const DataHandlerObject& object = HandlerOf(handler);
  const uint64_t bytes = OpenDataReference(object.subtype, ReferenceWithExtensions(object)).source->size();
  *size = bytes > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<long>(bytes);
  return noErr;
}

}  // namespace qtimpl
