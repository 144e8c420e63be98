// Renders the shell icon of 10,000 files of mixed types (--quick: 200, one run) with FolderItem.IconKZV through
// the host, as a program calls it, against a plain loop that stats each file and reads its first 4 KiB (the work
// that telling a file's type by its content needs). The files' types and icons come from a data folder the bench
// writes, the size of a desktop's (a MIME database of some thousand globs and hundreds of magic sections, an
// Adwaita theme of a hundred folders inheriting a hicolor of more); without --quick also from this machine's own
// data folders. Prints times and ratios; fails only when a file of the bench's data folder got no icon or when
// something was left alive.
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <best_seconds.h>
#include <kzv/temp_tree.h>
#include <plugin_test.h>
#include <win32_test_graphics.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using rbhost::testing::BenchmarkScale;
using rbhost::testing::BestTime;
using kzv::TempTree;

namespace {

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

void WritePng(const std::string& path, int size, uint32_t colour) {
  const std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0xFF000000 | colour);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// A magic rule line: no indent, the value at the offset, its length in two big-endian bytes.
std::string MagicRule(int offset, const std::string& value, const std::string& range = "") {
  return ">" + std::to_string(offset) + "=" + std::string{static_cast<char>(value.size() >> 8)} +
         static_cast<char>(value.size() & 0xFF) + value + range + "\n";
}

// The theme's folders: `sizes` x `contexts`, all of fixed size.
std::string ThemeIndex(const std::string& name, const std::string& inherits, const std::vector<int>& sizes,
                       const std::vector<std::string>& contexts, std::vector<std::string>& folders) {
  std::string list, sections;
  for (int size : sizes) {
    for (const std::string& context : contexts) {
      const std::string folder = std::to_string(size) + "x" + std::to_string(size) + "/" + context;
      folders.push_back(folder);
      list += (list.empty() ? "" : ",") + folder;
      sections += "\n[" + folder + "]\nSize=" + std::to_string(size) + "\nContext=" + context + "\nType=Fixed\n";
    }
  }
  return "[Icon Theme]\nName=" + name + "\n" + (inherits.empty() ? "" : "Inherits=" + inherits + "\n") +
         "Directories=" + list + "\n" + sections;
}

// A data folder as a desktop has one: the types the bench's files are of among a thousand others, and a theme
// with icons for some of them at 16 and 32 pixels, the others left to the generic icons hicolor has at 48.
void WriteDataFolder(TempTree& tree) {
  tree.folder("data/mime");
  std::string globs = "# weight:type:pattern\n50:text/plain:*.txt\n50:text/html:*.html\n50:image/png:*.png\n"
                      "50:application/pdf:*.pdf\n50:application/gzip:*.gz\n55:application/x-compressed-tar:*.tar.gz\n"
                      "50:text/x-csrc:*.c\n50:application/x-alpha:*.dat\n50:application/x-beta:*.dat\n"
                      "10:text/x-makefile:[Mm]akefile\n10:text/x-readme:README*\n";
  for (int i = 0; i < 1000; ++i) {
    globs += "50:application/x-filler-" + std::to_string(i) + ":*.fill" + std::to_string(i) + "\n";
  }
  WriteText(tree.path("data/mime/globs2"), globs);
  std::string magic("MIME-Magic\0\n", 12);
  magic += "[80:application/pdf]\n" + MagicRule(0, "%PDF-");
  magic += "[60:application/x-beta]\n" + MagicRule(0, "BETA");
  magic += "[50:image/png]\n" + MagicRule(0, "\x89PNG");
  magic += "[50:application/gzip]\n" + MagicRule(0, "\x1f\x8b");
  for (int i = 0; i < 400; ++i) {
    magic += "[40:application/x-filler-" + std::to_string(i) + "]\n" +
             MagicRule(i % 16, "FILL" + std::to_string(i), i % 4 == 0 ? "+256" : "");
  }
  WriteText(tree.path("data/mime/magic"), magic);
  WriteText(tree.path("data/mime/generic-icons"),
            "text/plain:text-x-generic\ntext/html:text-x-generic\ntext/x-csrc:text-x-generic\n"
            "image/png:image-x-generic\napplication/pdf:x-office-document\n");
  WriteText(tree.path("data/mime/icons"), "application/x-compressed-tar:package-x-generic\n");

  const std::vector<std::string> contexts{"actions", "apps",   "categories", "devices", "emblems", "emotes",
                                          "legacy",  "mimetypes", "places",  "status",  "ui"};
  std::vector<std::string> adwaitaFolders, hicolorFolders;
  const std::string adwaita =
      ThemeIndex("Adwaita", "hicolor", {8, 16, 22, 24, 32, 48, 64, 96, 256, 512}, contexts, adwaitaFolders);
  const std::string hicolor =
      ThemeIndex("hicolor", "", {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512}, contexts, hicolorFolders);
  for (const std::string& folder : adwaitaFolders) tree.folder("data/icons/Adwaita/" + folder);
  for (const std::string& folder : hicolorFolders) tree.folder("data/icons/hicolor/" + folder);
  WriteText(tree.path("data/icons/Adwaita/index.theme"), adwaita);
  WriteText(tree.path("data/icons/hicolor/index.theme"), hicolor);
  uint32_t colour = 0x102030;
  for (const char* name :
       {"text-x-generic", "text-html", "image-x-generic", "x-office-document", "package-x-generic"}) {
    for (int size : {16, 32}) {
      const std::string folder = "data/icons/Adwaita/" + std::to_string(size) + "x" + std::to_string(size);
      WritePng(tree.path(folder + "/mimetypes/" + name + ".png"), size, colour += 0x010101);
    }
  }
  WritePng(tree.path("data/icons/hicolor/48x48/mimetypes/application-x-generic.png"), 48, 0x405060);
}

// The files: names and contents of every kind a shell tells apart, by name, by content or by both.
std::vector<std::string> WriteFiles(TempTree& tree, int count) {
  const struct {
    const char* name;
    std::string bytes;
  } kinds[] = {
      {"notes %d.txt", "some notes\n"},
      {"page %d.html", "<p>a page</p>\n"},
      {"picture %d.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\0')},
      {"paper %d.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"},
      {"archive %d.tar.gz", std::string("\x1f\x8b\x08\0", 4) + std::string(100, '\x55')},
      {"source %d.c", "int main(void) { return 0; }\n"},
      {"tie %d.dat", "BETA and more"},
      {"other %d.dat", "neither alpha nor beta by content"},
      {"readme %d", "plain text without a name that says so\n"},
      {"bytes %d", std::string("\0\1\2\3\4\5\6\7", 8) + std::string(3000, '\x7F')},
      {"data %d", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(50, '\x01')},
      {"long %d.txt", std::string(6000, 'x')},
  };
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const auto& kind = kinds[i % (sizeof kinds / sizeof kinds[0])];
    char name[64];
    std::snprintf(name, sizeof name, kind.name, i);
    const std::string path = tree.path("files/f" + std::to_string(i / 1000) + "/" + name);
    if (i % 1000 == 0) tree.folder("files/f" + std::to_string(i / 1000));
    WriteText(path, kind.bytes);
    paths.push_back(path);
  }
  return paths;
}

// What content sniffing needs of a file, and no more: its kind and size, and its first 4 KiB.
size_t PlainSniff(const std::vector<std::string>& paths) {
  size_t bytes = 0;
  char start[4096];
  for (const std::string& path : paths) {
    struct stat entry;
    if (stat(path.c_str(), &entry) != 0 || !S_ISREG(entry.st_mode)) continue;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const ssize_t got = read(fd, start, sizeof start);
    close(fd);
    if (got > 0) bytes += static_cast<size_t>(got);
  }
  return bytes;
}

// IconKZV of every file; the number of icons that came back.
int PluginIcons(rbhost::Host& host, const std::vector<std::string>& paths) {
  int icons = 0;
  for (const std::string& path : paths) {
    const rbhost::Value picture = host.call(rbhost::Value(host.folderItem(path)), "IconKZV");
    if (!picture.isNil()) ++icons;
  }
  return icons;
}

// Both loops over the files in turn, so that each sees the same caches; prints the times and the ratio.
int Compare(rbhost::Host& host, const BenchmarkScale& scale, const std::string& label,
            const std::vector<std::string>& paths) {
  BestTime plugin, plain;
  int icons = 0;
  size_t bytes = 0;
  for (int run = 0; run < scale.runs; ++run) {
    plugin.measure([&] { icons = PluginIcons(host, paths); });
    plain.measure([&] { bytes = PlainSniff(paths); });
  }
  std::printf("%s: %zu files, %d icons, %zu bytes sniffed\n", label.c_str(), paths.size(), icons, bytes);
  std::printf("  IconKZV %.3f s (%.1f us a file), plain stat and read %.3f s (%.1f us), ratio %.1f\n",
              plugin.seconds(), plugin.seconds() / paths.size() * 1e6, plain.seconds(),
              plain.seconds() / paths.size() * 1e6, plugin.seconds() / plain.seconds());
  return icons;
}

// Sets an environment variable for the bench's data folder and puts it back when it goes.
class SetVariable {
 public:
  SetVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~SetVariable() {
    if (had_) {
      setenv(name_, saved_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  SetVariable(const SetVariable&) = delete;
  SetVariable& operator=(const SetVariable&) = delete;

 private:
  const char* name_;
  std::string saved_;
  bool had_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const BenchmarkScale scale = rbhost::testing::ScaleFromArguments(argc, argv, 3);
  TempTree tree;
  WriteDataFolder(tree);
  const std::vector<std::string> paths = WriteFiles(tree, scale.pick(10000, 200));

  bool ok = true;
  {
    rbhost::Host host;
    host.load(rbhost::testing::PluginPath("KZVIconPlugin"));
    {
      const SetVariable dataDirs("XDG_DATA_DIRS", tree.path("data"));
      const SetVariable dataHome("XDG_DATA_HOME", tree.path("no data home"));
      const SetVariable home("HOME", tree.path("home"));
      const int icons = Compare(host, scale, "the bench's data folder", paths);
      if (icons != static_cast<int>(paths.size())) {
        std::printf("%zu files got no icon\n", paths.size() - icons);
        ok = false;
      }
    }
    if (!scale.quick) Compare(host, scale, "this machine's data folders", paths);
    if (host.liveObjects() != 0 || host.liveStrings() != 0) {
      std::printf("%zu objects and %zu strings left alive\n", host.liveObjects(), host.liveStrings());
      ok = false;
    }
  }
  if (win32test::liveIcons() != 0 || win32test::liveGdiObjects() != 0) {
    std::printf("%zu icons and %zu GDI objects left\n", win32test::liveIcons(), win32test::liveGdiObjects());
    ok = false;
  }
  return ok ? 0 : 1;
}
