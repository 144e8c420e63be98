#include "shell32/icon_theme.h"

#include <dirent.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "common/process_wide.h"
#include "shell32/data_files.h"
#include "shell32/data_watch.h"
#include "shell32/mime_types.h"

namespace win32::shell {

namespace {

constexpr const char* kDefaultTheme = "Adwaita";
constexpr const char* kFallbackTheme = "hicolor";
// PNG files larger than this are not read.
constexpr size_t kLargestPng = 4 << 20;
// Nor index.theme files larger than this (the system's are some KiB).
constexpr size_t kLargestIndex = 1 << 20;
// The most decoded icons kept (each some KiB); past it they are decoded anew.
constexpr size_t kMostDecodedIcons = 1024;

// Sizes and thresholds are numbers of 0 to INT32_MAX pixels, compared in 64 bits.
struct ThemeFolder {
  std::string path;  // relative to the theme's folder
  int64_t size = 0;
  int64_t minSize = 0;
  int64_t maxSize = 0;
  int64_t threshold = 2;
  std::string type = "Threshold";

  bool matches(int64_t wanted) const {
    if (type == "Fixed") return size == wanted;
    if (type == "Scalable") return minSize <= wanted && wanted <= maxSize;
    return size - threshold <= wanted && wanted <= size + threshold;
  }
  int64_t distance(int64_t wanted) const {
    if (type == "Fixed") return size > wanted ? size - wanted : wanted - size;
    const int64_t low = type == "Scalable" ? minSize : size - threshold;
    const int64_t high = type == "Scalable" ? maxSize : size + threshold;
    return wanted < low ? low - wanted : wanted > high ? wanted - high : 0;
  }
};

// A size or threshold of an index.theme: a number of 0 to INT32_MAX, or else nothing and the key is let be.
void readSize(const std::string& value, int64_t& size) {
  const std::optional<uint32_t> number = decimalText(value);
  if (number && *number <= INT32_MAX) size = *number;
}

// Where a theme has an icon's PNG file: one of its folders in one of its roots.
struct Place {
  size_t folder;
  size_t root;
};

struct Theme {
  std::vector<std::string> roots;  // the theme's folder in each icons folder that has it
  std::vector<ThemeFolder> folders;
  std::vector<std::string> inherits;
  // The places of each icon's PNG file, in the order they are searched: folder by folder,
  // each in the roots in turn.
  std::unordered_map<std::string, std::vector<Place>> icons;
};

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool exists(const std::string& path) {
  struct stat entry;
  return stat(path.c_str(), &entry) == 0;
}

// The names of the entries of a folder that end in `ending`, without it; a link only when
// what it leads to is there.
std::vector<std::string> namesEndingIn(const std::string& folder, const std::string& ending) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
  if (!listing) return names;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
      continue;
    if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) && !exists(folder + "/" + name)) continue;
    names.push_back(name.substr(0, name.size() - ending.size()));
  }
  return names;
}

// Highest precedence first, an order that carries over to Theme::roots. Without HOME the personal
// folder is left out.
std::vector<std::string> iconFolders() {
  std::vector<std::string> folders;
  if (!environment("HOME").empty()) folders.push_back(environment("HOME") + "/.icons");
  for (const std::string& data : dataFolders()) folders.push_back(data + "/icons");
  return folders;
}

// The icons each folder of the theme has, in each of its roots, watched from now on.
void listIcons(Theme& theme) {
  for (size_t folder = 0; folder < theme.folders.size(); ++folder) {
    for (size_t root = 0; root < theme.roots.size(); ++root) {
      const std::string path = theme.roots[root] + "/" + theme.folders[folder].path;
      watchData(path);
      for (std::string& name : namesEndingIn(path, ".png")) theme.icons[std::move(name)].push_back({folder, root});
    }
  }
}

// The theme of that name in the icons folders, from its index.theme files (the first one
// found describes it), watched from now on.
std::optional<Theme> loadTheme(const std::string& name, const std::vector<std::string>& folders) {
  Theme theme;
  for (const std::string& folder : folders) {
    watchData(folder + "/" + name);
    if (exists(folder + "/" + name)) theme.roots.push_back(folder + "/" + name);
  }
  std::optional<std::string> index;
  for (const std::string& root : theme.roots) {
    watchData(root + "/index.theme");
    index = wholeFile(root + "/index.theme", kLargestIndex);
    if (index) break;
  }
  if (!index) return std::nullopt;
  std::map<std::string, ThemeFolder> sections;
  std::string section, folderList;
  for (std::string line : splitText(*index, '\n')) {
    if (line.back() == '\r') line.pop_back();
    if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (section == "Icon Theme") {
      if (key == "Directories") folderList = value;
      if (key == "Inherits") theme.inherits = splitText(value, ',');
      continue;
    }
    ThemeFolder& folder = sections[section];
    if (key == "Size") readSize(value, folder.size);
    if (key == "MinSize") readSize(value, folder.minSize);
    if (key == "MaxSize") readSize(value, folder.maxSize);
    if (key == "Threshold") readSize(value, folder.threshold);
    if (key == "Type") folder.type = value;
  }
  for (const std::string& path : splitText(folderList, ',')) {
    ThemeFolder folder = sections[path];
    folder.path = path;
    if (folder.minSize == 0) folder.minSize = folder.size;
    if (folder.maxSize == 0) folder.maxSize = folder.size;
    theme.folders.push_back(folder);
  }
  listIcons(theme);
  return theme;
}

// The theme chain: the desktop's default theme, what it inherits (depth first), then hicolor.
std::vector<Theme> themeChain(const std::vector<std::string>& folders) {
  std::vector<Theme> chain;
  std::vector<std::string> pending{kDefaultTheme}, seen;
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.erase(pending.begin());
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    if (std::optional<Theme> theme = loadTheme(name, folders)) {
      pending.insert(pending.begin(), theme->inherits.begin(), theme->inherits.end());
      chain.push_back(std::move(*theme));
    }
    if (pending.empty() && std::find(seen.begin(), seen.end(), kFallbackTheme) == seen.end())
      pending.push_back(kFallbackTheme);
  }
  return chain;
}

// The PNG file of the icon in the theme: one of an exactly matching size, else the closest.
std::optional<std::string> findInTheme(const Theme& theme, const std::string& name, int64_t size) {
  const auto places = theme.icons.find(name);
  if (places == theme.icons.end()) return std::nullopt;
  const Place* closest = nullptr;
  int64_t closestDistance = INT64_MAX;
  for (const Place& place : places->second) {
    const ThemeFolder& folder = theme.folders[place.folder];
    if (folder.matches(size)) {
      closest = &place;
      break;
    }
    if (folder.distance(size) < closestDistance) {
      closestDistance = folder.distance(size);
      closest = &place;
    }
  }
  return theme.roots[closest->root] + "/" + theme.folders[closest->folder].path + "/" + name + ".png";
}

// Nothing for a file that is no PNG, too large to be an icon's, or no regular file.
std::optional<IconPixels> decodePngFile(const std::string& path) {
  const std::optional<std::string> data = wholeFile(path, kLargestPng);
  return data ? decodePng(data->data(), data->size()) : std::nullopt;
}

// The theme chain of the icons folders and the icons decoded from it, kept while the folders
// are the same ones and none of their files changed.
struct KeptThemes {
  std::mutex mutex;
  std::vector<std::string> folders;
  uint64_t generation = 0;
  std::optional<std::vector<Theme>> chain;
  // Icons decoded and scaled, by file and size; null for a file that is no icon.
  std::map<std::pair<std::string, int32_t>, std::shared_ptr<const IconPixels>> decoded;

  // The icon of the PNG file at that size, decoded the first time it is asked for; null for
  // a file that is no icon.
  std::shared_ptr<const IconPixels> icon(const std::string& file, int32_t size) {
    const auto found = decoded.find({file, size});
    if (found != decoded.end()) return found->second;
    if (decoded.size() >= kMostDecodedIcons) decoded.clear();
    watchData(file);
    const std::optional<IconPixels> pixels = decodePngFile(file);
    std::shared_ptr<const IconPixels> icon;
    if (pixels) icon = std::make_shared<const IconPixels>(scaled(*pixels, size));
    decoded.emplace(std::make_pair(file, size), icon);
    return icon;
  }
};

// The average of the pixels in [left, right) x [top, bottom), each weighed by its alpha.
uint32_t averageOf(const IconPixels& icon, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Weighing by alpha keeps the hidden colour of transparent pixels out of the result: 0xFFFF0000
  // and 0x00000000 average to 0x7FFF0000, still pure red at half the opacity. The rectangle must
  // hold at least one pixel, since count is a divisor.
  uint64_t alpha = 0, red = 0, green = 0, blue = 0, count = 0;
  for (int32_t sy = top; sy < bottom; ++sy) {
    for (int32_t sx = left; sx < right; ++sx) {
      const uint32_t p = icon.pixels[static_cast<size_t>(sy) * icon.width + sx];
      const uint32_t a = p >> 24;
      alpha += a;
      red += ((p >> 16) & 0xFF) * a;
      green += ((p >> 8) & 0xFF) * a;
      blue += (p & 0xFF) * a;
      ++count;
    }
  }
  uint32_t pixel = static_cast<uint32_t>(alpha / count) << 24;
  // With all pixels fully transparent there is no weight to divide by, and the result stays 0.
  if (alpha != 0) {
    pixel |= static_cast<uint32_t>(red / alpha) << 16 | static_cast<uint32_t>(green / alpha) << 8 |
             static_cast<uint32_t>(blue / alpha);
  }
  return pixel;
}

}  // namespace

std::optional<IconPixels> decodePng(const void* data, size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // The decoder's state goes on every way out (freeing it twice is harmless).
  struct Release {
    png_image& image;
    ~Release() { png_image_free(&image); }
  } release{image};
  // This step reads only the header, so the size limits below are checked before memory for the
  // pixels is allocated.
  if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
  // Icons are small: anything past 1024 pixels a side is no icon.
  if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  IconPixels icon;
  icon.width = static_cast<int32_t>(image.width);
  icon.height = static_cast<int32_t>(image.height);
  icon.pixels.resize(static_cast<size_t>(icon.width) * icon.height);
  // A row stride of 0 means tightly packed rows, top row first, which is the layout IconPixels
  // expects. The mask stays empty because transparency is in the alpha.
  if (!png_image_finish_read(&image, nullptr, icon.pixels.data(), 0, nullptr)) return std::nullopt;
  return icon;
}

IconPixels scaled(const IconPixels& icon, int32_t size) {
  if (icon.width == size && icon.height == size) return icon;
  const bool weighByAlpha =
      std::any_of(icon.pixels.begin(), icon.pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
  const size_t count = static_cast<size_t>(size) * size;
  IconPixels out{size, size, std::vector<uint32_t>(count), std::vector<uint8_t>(icon.mask.empty() ? 0 : count)};
  for (int32_t y = 0; y < size; ++y) {
    const int32_t top = y * icon.height / size, bottom = std::max(top + 1, (y + 1) * icon.height / size);
    for (int32_t x = 0; x < size; ++x) {
      const int32_t left = x * icon.width / size, right = std::max(left + 1, (x + 1) * icon.width / size);
      const size_t at = static_cast<size_t>(y) * size + x, nearest = static_cast<size_t>(top) * icon.width + left;
      out.pixels[at] = weighByAlpha ? averageOf(icon, left, top, right, bottom) : icon.pixels[nearest];
      if (!out.mask.empty()) out.mask[at] = icon.mask[nearest];
    }
  }
  return out;
}

std::shared_ptr<const IconPixels> themeIcon(const std::vector<std::string>& names, int32_t size) {
  KeptThemes& kept = processWide<KeptThemes>();
  std::lock_guard lock(kept.mutex);
  const std::vector<std::string> folders = iconFolders();
  const uint64_t generation = dataGeneration();
  if (!kept.chain || kept.folders != folders || kept.generation != generation) {
    kept.chain = themeChain(folders);
    kept.decoded.clear();
    kept.folders = folders;
    kept.generation = generation;
  }
  for (const Theme& theme : *kept.chain) {
    for (const std::string& name : names) {
      const std::optional<std::string> file = findInTheme(theme, name, size);
      if (!file) continue;
      if (std::shared_ptr<const IconPixels> icon = kept.icon(*file, size)) return icon;
    }
  }
  return nullptr;
}

}  // namespace win32::shell
