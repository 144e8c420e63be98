// Version information: the VS_VERSIONINFO block a module file carries in its section
// ".win32.version" (see win32_version_resource.h), read from the file as Windows reads a
// module's version resource, and looked up by path as VerQueryValueA does.
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <kzv/text_conversion.h>
#include <win32_version_resource.h>

#include "common/errors.h"
#include "common/paths.h"
#include "common/system_library.h"
#include "common/unique_fd.h"

// This library's own version information: the system libraries of Windows XP SP3.
WIN32_VERSION_RESOURCE(5, 1, 2600, 5512, "Microsoft Corporation", "Windows NT BASE API Client DLL",
                       "Microsoft Windows Operating System");

namespace {

using win32::fail;

// After a full copy of the block, GetFileVersionInfoA leaves this mark and room of the
// block's size for the ANSI forms of its texts.
constexpr char kAnsiRoomMark[4] = {'F', 'E', '2', 'X'};

bool readAt(int fd, off_t offset, void* into, size_t size, off_t fileSize) {
  if (offset < 0 || static_cast<uint64_t>(offset) + size > static_cast<uint64_t>(fileSize)) return false;
  return pread(fd, into, size, offset) == static_cast<ssize_t>(size);
}

// The block of a module file, or the Windows error: a file that is no module has no
// resources at all, a module without the section no version resource.
std::optional<std::vector<unsigned char>> readBlock(LPCSTR fileName, DWORD& error) {
  if (fileName == nullptr) {
    error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  const std::string path = win32::nativePath(fileName);
  const win32::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status;
  if (fd.get() < 0 || fstat(fd.get(), &status) != 0) {
    error = win32::lookupError(errno, path);
    return std::nullopt;
  }
  error = ERROR_RESOURCE_DATA_NOT_FOUND;
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  Elf32_Ehdr header;
  if (!readAt(fd.get(), 0, &header, sizeof header, status.st_size) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS32 ||
      header.e_shentsize != sizeof(Elf32_Shdr) || header.e_shstrndx >= header.e_shnum) {
    return std::nullopt;
  }
  error = ERROR_RESOURCE_TYPE_NOT_FOUND;
  std::vector<Elf32_Shdr> sections(header.e_shnum);
  if (!readAt(fd.get(), header.e_shoff, sections.data(), sections.size() * sizeof(Elf32_Shdr), status.st_size)) {
    return std::nullopt;
  }
  const Elf32_Shdr& names = sections[header.e_shstrndx];
  static const char kName[] = ".win32.version";
  for (const Elf32_Shdr& section : sections) {
    char name[sizeof kName] = {};
    if (section.sh_name >= names.sh_size || section.sh_type == SHT_NOBITS || section.sh_size < 6) continue;
    if (!readAt(fd.get(), static_cast<off_t>(names.sh_offset) + section.sh_name, name, sizeof name - 1,
                status.st_size) ||
        std::strcmp(name, kName) != 0) {
      continue;
    }
    std::vector<unsigned char> block(section.sh_size);
    if (!readAt(fd.get(), section.sh_offset, block.data(), block.size(), status.st_size)) return std::nullopt;
    const size_t length = block[0] | block[1] << 8;
    if (length < 6 || length > block.size()) return std::nullopt;
    block.resize(length);
    return block;
  }
  return std::nullopt;
}

uint16_t wordAt(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
size_t aligned(size_t offset) { return (offset + 3) & ~size_t(3); }

// One node of the block: header, key, value, children.
struct Node {
  size_t start = 0;
  size_t length = 0;
  size_t valueLength = 0;  // bytes of a binary value, characters (NUL included) of a text
  bool text = false;
  std::u16string key;
  size_t value = 0;     // offset of the value
  size_t children = 0;  // offset of the first child
};

std::optional<Node> nodeAt(const unsigned char* block, size_t limit, size_t start) {
  if (start + 6 > limit) return std::nullopt;
  Node node;
  node.start = start;
  node.length = wordAt(block + start);
  node.valueLength = wordAt(block + start + 2);
  node.text = wordAt(block + start + 4) == 1;
  if (node.length < 6 || start + node.length > limit) return std::nullopt;
  const size_t end = start + node.length;
  size_t at = start + 6;
  for (;; at += 2) {
    if (at + 2 > end) return std::nullopt;
    const char16_t c = wordAt(block + at);
    if (c == 0) break;
    node.key += c;
  }
  node.value = aligned(at + 2);
  const size_t valueBytes = node.text ? node.valueLength * 2 : node.valueLength;
  if (node.value + valueBytes > end) return std::nullopt;
  node.children = aligned(node.value + valueBytes);
  return node;
}

bool sameKey(const std::u16string& key, const std::string& name) {
  if (key.size() != name.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const auto a = key[i] < 0x80 ? std::tolower(static_cast<int>(key[i])) : key[i];
    const auto b = std::tolower(static_cast<unsigned char>(name[i]));
    if (a != b) return false;
  }
  return true;
}

std::optional<Node> find(const unsigned char* block, size_t limit, const char* path) {
  auto node = nodeAt(block, limit, 0);
  std::string part;
  for (const char* p = path;; ++p) {
    if (*p != '\\' && *p != '\0') {
      part += *p;
      continue;
    }
    if (!part.empty()) {
      if (!node) return std::nullopt;
      const size_t end = node->start + node->length;
      std::optional<Node> found;
      for (size_t child = node->children; child < end;) {
        auto candidate = nodeAt(block, end, child);
        if (!candidate) break;
        if (sameKey(candidate->key, part)) {
          found = candidate;
          break;
        }
        child = aligned(child + candidate->length);
      }
      node = found;
      part.clear();
    }
    if (*p == '\0') return node;
  }
}

}  // namespace

extern "C" {

DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
  return win32::guarded(DWORD(0), [&]() -> DWORD {
    if (lpdwHandle != nullptr) *lpdwHandle = 0;
    DWORD error = 0;
    const auto block = readBlock(lptstrFilename, error);
    if (!block) return fail(error, DWORD(0));
    win32::setLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(block->size() * 2 + sizeof kAnsiRoomMark);
  });
}

// Copies as much of the block as the buffer holds.
BOOL WINAPI GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  return win32::guarded(BOOL(FALSE), [&]() -> BOOL {
    if (lpData == nullptr) return fail(ERROR_INVALID_PARAMETER, FALSE);
    DWORD error = 0;
    const auto block = readBlock(lptstrFilename, error);
    if (!block) return fail(error, FALSE);
    auto* into = static_cast<unsigned char*>(lpData);
    std::memcpy(into, block->data(), dwLen < block->size() ? dwLen : block->size());
    if (dwLen >= block->size() * 2 + sizeof kAnsiRoomMark) {
      std::memcpy(into + block->size(), kAnsiRoomMark, sizeof kAnsiRoomMark);
    }
    return TRUE;
  });
}

// "\" is the fixed file information; other paths name nodes by their keys. A text comes
// back in its ANSI form, written into the room GetFileVersionInfoA left for it.
BOOL WINAPI VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  return win32::guarded(BOOL(FALSE), [&]() -> BOOL {
    if (pBlock == nullptr || lpSubBlock == nullptr || lplpBuffer == nullptr)
      return fail(ERROR_INVALID_PARAMETER, FALSE);
    auto* block = static_cast<unsigned char*>(const_cast<void*>(pBlock));
    const size_t length = wordAt(block);
    // Only a full copy, marked as such, is read: its length is then known to be there.
    if (std::memcmp(block + length, kAnsiRoomMark, sizeof kAnsiRoomMark) != 0) {
      return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const auto node = find(block, length, lpSubBlock);
    if (!node) return fail(ERROR_RESOURCE_TYPE_NOT_FOUND, FALSE);
    if (!node->text || node->valueLength == 0) {
      if (node->start == 0 && node->valueLength == 0) return fail(ERROR_RESOURCE_TYPE_NOT_FOUND, FALSE);
      *lplpBuffer = block + node->value;
      if (puLen != nullptr) *puLen = static_cast<UINT>(node->valueLength);
      return TRUE;
    }
    std::u16string value;
    for (size_t i = 0; i + 1 < node->valueLength; ++i)
      value += static_cast<char16_t>(wordAt(block + node->value + 2 * i));
    std::string ansi = kzv::Utf8FromUtf16(value).value_or(std::string());
    // The ANSI form takes no more room than the text's own: cut at a character boundary.
    const size_t room = node->valueLength * 2 - 1;
    if (ansi.size() > room) {
      ansi.resize(room);
      while (!ansi.empty() && (static_cast<unsigned char>(ansi.back()) & 0xC0) == 0x80) ansi.pop_back();
      if (!ansi.empty() && static_cast<unsigned char>(ansi.back()) >= 0xC0) ansi.pop_back();
    }
    char* into = reinterpret_cast<char*>(block + length + sizeof kAnsiRoomMark + node->value);
    std::memcpy(into, ansi.c_str(), ansi.size() + 1);
    *lplpBuffer = into;
    if (puLen != nullptr) *puLen = static_cast<UINT>(ansi.size() + 1);
    return TRUE;
  });
}

}  // extern "C"

namespace {
const win32::SystemLibrary version("VERSION", {
    WIN32_EXPORT(GetFileVersionInfoSizeA),
    WIN32_EXPORT(GetFileVersionInfoA),
    WIN32_EXPORT(VerQueryValueA),
});
}  // namespace
