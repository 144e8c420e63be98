#include "shell32/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "common/unique_fd.h"

namespace win32::shell {

namespace {

// An open regular file and its size; not open for anything else. Pipes are opened without
// waiting for a writer, and left at once.
struct RegularFile {
  UniqueFd fd;
  size_t size = 0;

  explicit RegularFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat entry;
    if (fd && (fstat(fd.get(), &entry) != 0 || !S_ISREG(entry.st_mode))) fd.reset();
    if (fd) size = static_cast<size_t>(entry.st_size);
  }

  // Up to `most` bytes from the start; fewer when the file ends first or cannot be read on.
  std::string read(size_t most) const {
    std::string data(most, '\0');
    size_t got = 0;
    while (got < most) {
      const ssize_t n = pread(fd.get(), data.data() + got, most - got, static_cast<off_t>(got));
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    data.resize(got);
    return data;
  }
};

}  // namespace

std::optional<std::string> wholeFile(const std::string& path, size_t largest) {
  const RegularFile file(path);
  if (!file.fd || file.size > largest) return std::nullopt;
  return file.read(file.size);
}

std::string fileStart(const std::string& path, size_t most) {
  const RegularFile file(path);
  return file.fd ? file.read(std::min(most, file.size)) : std::string();
}

std::vector<std::string> splitText(const std::string& text, char separator) {
  std::vector<std::string> parts;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::optional<uint32_t> readDecimal(std::string_view text, size_t& at) {
  const size_t first = at;
  uint64_t value = 0;  // held at 2^32 once past 32 bits, so that it cannot grow out of 64
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[at] - '0'), uint64_t{UINT32_MAX} + 1);
  }
  if (at == first || value > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(value);
}

std::optional<uint32_t> decimalText(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, last - first + 1);
  size_t at = 0;
  std::optional<uint32_t> value = readDecimal(text, at);
  return at == text.size() ? value : std::nullopt;
}

}  // namespace win32::shell
