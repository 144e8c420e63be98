// What each build's codecs answer for files of each kind, each written here in a few
// bytes. With FFmpeg's libraries (the Linux build) sound files are imported and pictures
// decoded; without them (the Windows build) the library answers as QuickTime answers for
// a format it has no component for. Both read movie files themselves, an MPEG-4 file's
// movie atom too.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fixtures.h>

#include "quicktime_test.h"

namespace {

constexpr bool kWithFfmpeg = KZV_QUICKTIME_WITH_FFMPEG != 0;

using CodecsTest = QuickTimeTest;

std::string LittleEndian(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
  return out;
}

std::string Written(const std::string& name, const std::string& bytes) {
  const std::string path = qtfixtures::Scratch(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A tenth of a second of silence, 16-bit mono PCM at 8 kHz.
std::string WaveFile() {
  const std::string samples(1600, '\0');
  const std::string format = LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(8000, 4) +
                             LittleEndian(16000, 4) + LittleEndian(2, 2) + LittleEndian(16, 2);
  const std::string chunks = "fmt " + LittleEndian(16, 4) + format + "data" + LittleEndian(1600, 4) + samples;
  return Written("silence.wav", "RIFF" + LittleEndian(static_cast<uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks);
}

// A 2 × 2 picture of 24-bit pixels, rows padded to four bytes.
std::string BitmapFile() {
  const std::string pixels(16, '\x7F');
  const std::string info = LittleEndian(40, 4) + LittleEndian(2, 4) + LittleEndian(2, 4) + LittleEndian(1, 2) +
                           LittleEndian(24, 2) + LittleEndian(BI_RGB, 4) + LittleEndian(16, 4) +
                           std::string(16, '\0');
  return Written("small.bmp", "BM" + LittleEndian(14 + 40 + 16, 4) + LittleEndian(0, 4) + LittleEndian(14 + 40, 4) +
                                   info + pixels);
}

long ComponentsOfType(const char* type) {
  ComponentDescription wanted{Code(type), 0, 0, 0, 0};
  return CountComponents(&wanted);
}

// A picture of our own of a side's length, from a bitmap in memory: no codec makes it.
PicHandle SquarePicture(int side) {
  std::vector<uint8_t> bitmap(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(side) * side * 4, 0x40);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = side;
  header.biHeight = side;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  std::memcpy(bitmap.data(), &header, sizeof header);
  return GetPICTFromDIB(reinterpret_cast<BITMAPINFO*>(bitmap.data()));
}

TEST_F(CodecsTest, ImportersOfEachBuild) {
  EXPECT_EQ(ComponentsOfType("eat "), kWithFfmpeg ? 6 : 1) << "the movie file's own importer in every build";
  EXPECT_EQ(ComponentsOfType("grip"), kWithFfmpeg ? 4 : 0);
  ComponentDescription movieFiles{Code("eat "), Code("MooV"), 0, 0, 0};
  EXPECT_NE(FindNextComponent(nullptr, &movieFiles), nullptr);
}

TEST_F(CodecsTest, SoundFileImportedOrNoMovie) {
  const std::string path = WaveFile();
  OSErr error = noErr;
  Movie movie = OpenMovie(path, &error);
  EXPECT_EQ(error, kWithFfmpeg ? noErr : noMovieFound);
  ASSERT_EQ(movie != nullptr, kWithFfmpeg);
  if (movie != nullptr) {
    EXPECT_EQ(GetMovieTrackCount(movie), 1);
    EXPECT_EQ(GetMovieDuration(movie), GetMovieTimeScale(movie) / 10);
  }
  DisposeMovie(movie);

  Handle reference = HandleOf(path + '\0');
  Component importer = nullptr;
  EXPECT_EQ(GetMovieImporterForDataRef(Code("url "), reference, 0, &importer), kWithFfmpeg ? noErr : cantFindHandler);
  EXPECT_EQ(importer != nullptr, kWithFfmpeg);
  DisposeHandle(reference);
}

TEST_F(CodecsTest, MovieAtomOfAnMpeg4FileReadInEveryBuild) {
  const std::string path = qtfixtures::Scratch("written.mp4");
  ASSERT_TRUE(qttest::writeMovieFile(ThreeTrackSpec(), path));
  OSErr error = noErr;
  Movie movie = OpenMovie(path, &error);
  ASSERT_NE(movie, nullptr) << error;
  EXPECT_EQ(GetMovieTrackCount(movie), 3);
  DisposeMovie(movie);
  Handle reference = HandleOf(path + '\0');
  Component importer = nullptr;
  EXPECT_EQ(GetMovieImporterForDataRef(Code("url "), reference, 0, &importer), noErr);
  DisposeHandle(reference);
}

TEST_F(CodecsTest, PictureFileDecodedOrNoImporter) {
  FSSpec spec = SpecOf(BitmapFile());
  ComponentInstance importer = nullptr;
  EXPECT_EQ(GetGraphicsImporterForFile(&spec, &importer), kWithFfmpeg ? noErr : cantFindHandler);
  ASSERT_EQ(importer != nullptr, kWithFfmpeg);
  if (importer != nullptr) {
    Rect bounds{};
    EXPECT_EQ(GraphicsImportGetNaturalBounds(importer, &bounds), noErr);
    EXPECT_EQ(bounds.right, 2);
    EXPECT_EQ(bounds.bottom, 2);
    CloseComponent(importer);
  }

  short file = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdPerm, &file), noErr);
  PicHandle thumbnail = reinterpret_cast<PicHandle>(NewHandle(0));
  EXPECT_EQ(MakeThumbnailFromPictureFile(file, 0, thumbnail, nullptr), kWithFfmpeg ? noErr : noCodecErr);
  EXPECT_EQ(GetHandleSize(reinterpret_cast<Handle>(thumbnail)) > 0, kWithFfmpeg);
  FSClose(file);
  KillPicture(thumbnail);
}

// A picture within the thumbnail's 80 × 80 needs no scaler; a larger one does.
TEST_F(CodecsTest, ThumbnailsScaledOrNoCodec) {
  struct Case {
    int side;
    OSErr error;
    short thumbnailSide;
  };
  const Case cases[] = {
      {40, noErr, 40},
      {100, kWithFfmpeg ? noErr : noCodecErr, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    PicHandle picture = SquarePicture(c.side);
    ASSERT_NE(picture, nullptr);
    PicHandle thumbnail = reinterpret_cast<PicHandle>(NewHandle(0));
    EXPECT_EQ(MakeThumbnailFromPicture(picture, 0, thumbnail, nullptr), c.error);
    if (c.error == noErr) {
      EXPECT_EQ((**thumbnail).picFrame.right, c.thumbnailSide);
    } else {
      EXPECT_EQ(GetHandleSize(reinterpret_cast<Handle>(thumbnail)), 0) << "nothing put in when refused";
    }
    KillPicture(thumbnail);
    KillPicture(picture);
  }
}

// Raw frames of 16 × 8 24-bit pixels, each frame's bytes its number: decoded and drawn,
// or no codec for them.
TEST_F(CodecsTest, VideoFramesDrawnOrNoCodec) {
  qttest::MovieSpec spec;
  qttest::TrackSpec video;
  video.width = 16;
  video.height = 8;
  video.sampleSize = 16 * 8 * 3;
  spec.tracks = {video};
  Movie movie = qttest::makeMovie(spec);
  ASSERT_NE(movie, nullptr);
  PicHandle picture = GetMoviePict(movie, 0);
  EXPECT_EQ(GetMoviesError(), kWithFfmpeg ? noErr : noCodecErr);
  ASSERT_EQ(picture != nullptr, kWithFfmpeg);
  if (picture != nullptr) {
    EXPECT_EQ((**picture).picFrame.right, 16);
    HANDLE bitmap = GetDIBFromPICT(picture);
    const auto* pixels = reinterpret_cast<const uint8_t*>(static_cast<BITMAPINFOHEADER*>(GlobalLock(bitmap)) + 1);
    EXPECT_EQ(pixels[0], 1) << "the first frame's";
    GlobalUnlock(bitmap);
    GlobalFree(bitmap);
    KillPicture(picture);
  }
  // A world a row taller than the movie, its rows no longer than its pixels: the row
  // below the movie stays as it was.
  const Rect bounds{0, 0, 9, 16};
  GWorldPtr world = nullptr;
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  PixMapHandle pixels = GetGWorldPixMap(world);
  ASSERT_EQ(GetPixRowBytes(pixels), 16 * 4);
  SetMovieGWorld(movie, world, nullptr);
  EXPECT_EQ(UpdateMovie(movie), kWithFfmpeg ? noErr : noCodecErr);
  const char* base = GetPixBaseAddr(pixels);
  EXPECT_EQ(static_cast<uint8_t>(base[1]), kWithFfmpeg ? 1 : 0) << "the first pixel's red, drawn or not";
  EXPECT_EQ(std::string(base + 8 * 16 * 4, 16 * 4), std::string(16 * 4, '\0')) << "nothing past the movie's last row";
  DisposeGWorld(world);
  DisposeMovie(movie);
}

}  // namespace
