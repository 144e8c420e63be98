#include "common/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

#include <kzv/text_conversion.h>

#include "common/errors.h"

namespace {

// By byte: whether Windows names cannot hold it. A table, not a search or a chain of
// comparisons: every byte of every name listed is looked up.
constexpr std::array<bool, 256> kUnholdable = [] {
  std::array<bool, 256> table{};
  for (const char c : std::string_view("\\:*?\"<>|")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool unholdable(char c) { return kUnholdable[static_cast<unsigned char>(c)]; }

// U+F000 plus an ASCII character is, in UTF-8, EF, then 80 or 81, then a continuation byte.
constexpr unsigned char kPrivateLead = 0xEF;

// The character that the private-use character at `at` stands for, or '\0' when none starts there.
char mappedCharacter(std::string_view text, std::size_t at) {
  if (static_cast<unsigned char>(text[at]) != kPrivateLead || at + 2 >= text.size()) return '\0';
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  if ((second & 0xFE) != 0x80 || (third & 0xC0) != 0x80) return '\0';
  const char character = static_cast<char>(((second & 0x01) << 6) | (third & 0x3F));
  return unholdable(character) ? character : '\0';
}

// The folder part of a native path: "." when it has none.
std::string folderOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

namespace win32 {

std::string nativePath(std::string_view path) {
  std::string native(path);
  // Most paths hold no private-use character: their separators are all that changes.
  if (path.find(static_cast<char>(kPrivateLead)) == std::string_view::npos) {
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
  }
  // Written in place: the native path is never longer than the Windows one.
  std::size_t length = 0;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (const char mapped = mappedCharacter(path, at)) {
      native[length++] = mapped;
      at += 2;
    } else {
      native[length++] = path[at] == '\\' ? '/' : path[at];
    }
  }
  native.resize(length);
  return native;
}

bool shownAsItIs(std::string_view native) {
  for (const char c : native) {
    if (unholdable(c)) return false;
  }
  return true;
}

std::string windowsName(std::string_view native) {
  if (shownAsItIs(native)) return std::string(native);
  std::string name;
  name.reserve(native.size() + 8);
  for (const char c : native) {
    if (!unholdable(c)) {
      name += c;
      continue;
    }
    const auto code = static_cast<unsigned char>(c);
    name += static_cast<char>(kPrivateLead);
    name += static_cast<char>(0x80 | (code >> 6));
    name += static_cast<char>(0x80 | (code & 0x3F));
  }
  return name;
}

std::optional<std::string> utf8FromUtf16(LPCWSTR text) {
  return kzv::Utf8FromUtf16(std::u16string_view(text));
}

PathParts splitWindowsPath(std::string_view path) {
  // No byte of a private-use character is a separator.
  const std::string_view::size_type separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos) return {".", std::string(path)};
  const std::string folder = separator == 0 ? std::string("/") : nativePath(path.substr(0, separator));
  return {folder, std::string(path.substr(separator + 1))};
}

// Separators at the end are ignored: "a/b//" gives "b". A path of separators alone, or an empty
// one, gives an empty name.
std::string entryName(const std::string& path) {
  const std::string::size_type end = path.find_last_not_of('/');
  if (end == std::string::npos) return {};
  const std::string::size_type slash = path.rfind('/', end);
  const std::string::size_type begin = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(begin, end + 1 - begin);
}

std::string comparableFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) absolute = folder;
  std::string normal = absolute.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

DWORD lookupError(int error, const std::string& path) {
  if (error != ENOENT) return errorFromErrno(error);
  if (path.empty()) return ERROR_PATH_NOT_FOUND;
  struct stat folder;
  const bool folderExists =
      stat(folderOf(path).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
  return folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

}  // namespace win32
