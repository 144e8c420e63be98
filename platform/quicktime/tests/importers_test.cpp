// Files QuickTime imports (WAV, AIFF, MP3, AVI) and MPEG-4 files with ffprobe's durations,
// graphics importers, pictures, bitmaps and thumbnails.
#include <windows.h>

#include <cstring>
#include <fstream>

#include <fixtures.h>

#include "quicktime_test.h"

namespace {

using ImportersTest = QuickTimeTest;

// Checks what becomes of files that are not QuickTime movies: sound and AVI files opened as
// movies, data imported from memory, and pictures turned into importers, thumbnails and bitmaps.
// Durations are held against ffprobe and samples against the file's own bytes, so the expectations
// do not rest on the importer itself. FormatOf reads the first sample description's format, and
// gives "" when the handle has fewer than the 16 bytes of a description's fixed head.
// PointerReference builds the data reference used for importing from memory. Handles made along
// the way belong to the test, which disposes of them.
std::string FormatOf(Media media) {
  Handle description = NewHandle(0);
  GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(description));
  const std::string format =
      GetHandleSize(description) >= 16 ? TextOf(reinterpret_cast<SampleDescription*>(*description)->dataFormat) : "";
  DisposeHandle(description);
  return format;
}

// The handle starts with a record of address and length, followed by an optional type atom and an
// optional name atom. The record holds the address of the bytes and no copy, so the caller's
// string must stay alive and unchanged while the reference or a movie made from it is in use.
Handle PointerReference(const std::string& bytes, const std::string& name, const std::string& mime) {
  PointerDataRefRecord record{const_cast<char*>(bytes.data()), static_cast<Size>(bytes.size())};
  Handle reference = QuickTimeTest::HandleOf(std::string(reinterpret_cast<char*>(&record), sizeof record));
  for (auto [type, text] : {std::pair{"mime", mime}, std::pair{"fnam", name}}) {
    // An empty text adds no atom at all, which is how a test leaves the name or the type unsaid.
    if (text.empty()) continue;
    std::string atom(4, '\0');
    // Eight bytes of size and type, one length byte, then the text: "tone.wav" gives 8 + 1 + 8 =
    // 17. The single length byte limits the text to 255 characters.
    const uint32_t size = static_cast<uint32_t>(8 + 1 + text.size());
    // Writes the size with its highest byte first whatever the machine's order, so 17 becomes 00
    // 00 00 11.
    for (int i = 0; i < 4; ++i) atom[i] = static_cast<char>(size >> (24 - 8 * i));
    atom += std::string(type, 4) + static_cast<char>(text.size()) + text;
    PtrAndHand(atom.data(), reference, static_cast<long>(atom.size()));
  }
  return reference;
}

TEST_F(ImportersTest, SoundFilesWithFfprobesDuration) {
  struct Case {
    std::string path;
    const char* format;
    bool variableRate;
    short channels;
  };
  const Case cases[] = {
      {qtfixtures::Wave(), "sowt", false, 1},
      {qtfixtures::Aiff(), "twos", false, 1},
      {qtfixtures::Mp3(), ".mp3", true, 1},
      // A movie file: its own description, which says two channels (the stream's count is
      // in the decoder's configuration).
      {qtfixtures::M4a(), "mp4a", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OSErr error = noErr;
    Movie movie = OpenMovie(c.path, &error);
    ASSERT_NE(movie, nullptr) << error;
    ASSERT_EQ(GetMovieTrackCount(movie), 1);
    const double scale = GetMovieTimeScale(movie);
    EXPECT_NEAR(GetMovieDuration(movie) / scale, qtfixtures::ProbeFile(c.path).duration, 1.0 / scale);
    Media media = GetTrackMedia(GetMovieIndTrack(movie, 1));
    EXPECT_EQ(FormatOf(media), c.format);
    Handle description = NewHandle(0);
    GetMediaSampleDescription(media, 1, reinterpret_cast<SampleDescriptionHandle>(description));
    const auto* sound = reinterpret_cast<const SoundDescription*>(*description);
    EXPECT_EQ(sound->compressionID == -2, c.variableRate);
    EXPECT_EQ(sound->numChannels, c.channels);
    DisposeHandle(description);

    // The samples are the file's own bytes.
    Handle data = NewHandle(0);
    long size = 0;
    ASSERT_EQ(GetMediaSample(media, data, 0, &size, GetMediaDuration(media) / 2, nullptr, nullptr, nullptr, nullptr,
                             0, nullptr, nullptr),
              noErr);
    EXPECT_GT(size, 0);
    EXPECT_NE(qtfixtures::ReadFile(c.path).find(BytesOf(data)), std::string::npos);
    DisposeHandle(data);
    DisposeMovie(movie);
  }
}

// MPEG-4 files hold a movie: its tracks, their formats and its duration as ffprobe sees them.
TEST_F(ImportersTest, Mpeg4FilesAsFfprobeSeesThem) {
  for (const std::string& path : {qtfixtures::Mp4(), qtfixtures::M4a()}) {
    SCOPED_TRACE(path);
    const qtfixtures::Probe probe = qtfixtures::ProbeFile(path);
    Movie movie = OpenMovie(path);
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(GetMovieTrackCount(movie), static_cast<long>(probe.streams.size()));
    const double scale = GetMovieTimeScale(movie);
    EXPECT_NEAR(GetMovieDuration(movie) / scale, probe.duration, 1.0 / scale);
    for (long t = 1; t <= GetMovieTrackCount(movie); ++t) {
      EXPECT_EQ(FormatOf(GetTrackMedia(GetMovieIndTrack(movie, t))), probe.streams[t - 1].tag) << "track " << t;
    }
    DisposeMovie(movie);
  }
}

// A video's frame is as ffprobe says; one wider than a movie's 16.16 dimensions can say
// (the AVI's headers changed) is no movie to import.
TEST_F(ImportersTest, AviWithItsFrameSize) {
  const std::string path = qtfixtures::Avi();
  Movie movie = OpenMovie(path);
  ASSERT_NE(movie, nullptr);
  ASSERT_EQ(GetMovieTrackCount(movie), 2);
  const double scale = GetMovieTimeScale(movie);
  EXPECT_NEAR(GetMovieDuration(movie) / scale, qtfixtures::ProbeFile(path).duration, 0.1);
  OSType types[2] = {};
  // Tracks count from 1 and the array from 0. The order matters as well, for the check below
  // expects video first and sound second.
  for (long t = 1; t <= 2; ++t) {
    GetMediaHandlerDescription(GetTrackMedia(GetMovieIndTrack(movie, t)), &types[t - 1], nullptr, nullptr);
  }
  EXPECT_EQ(TextOf(types[0]) + TextOf(types[1]), "videsoun");
  Handle description = NewHandle(0);
  GetMediaSampleDescription(GetTrackMedia(GetMovieIndTrack(movie, 1)), 1,
                            reinterpret_cast<SampleDescriptionHandle>(description));
  const auto* image = reinterpret_cast<const ImageDescription*>(*description);
  EXPECT_EQ(image->width, 32);
  EXPECT_EQ(image->height, 24);
  DisposeHandle(description);
  DisposeMovie(movie);

  std::string bytes = qtfixtures::ReadFile(path);
  // AVI numbers have their lowest byte first: 70000 is 0x00011170 and is written as 70 11 01 00.
  const auto putLittleEndian = [&bytes](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  const size_t header = bytes.find("avih"), format = bytes.find("strf");  // the video stream's comes first
  ASSERT_NE(format, std::string::npos);
  // The width stands in two places, the main header and the video stream's format, and both are
  // changed so that they agree. The 8 skips a chunk's name and size; 32 and 4 are where the width
  // lies in each, with the height 4 bytes after it. 70000 is more than the 16 whole bits of a
  // 16.16 number can hold.
  putLittleEndian(header + 8 + 32, 70000);
  putLittleEndian(format + 8 + 4, 70000);
  putLittleEndian(header + 8 + 36, 1);
  putLittleEndian(format + 8 + 8, 1);
  const std::string wide = qtfixtures::Scratch("wide.avi");
  std::ofstream(wide, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Shows that the changed file is still a readable AVI with both streams, so the refusal below
  // comes from the frame's width and not from a broken file.
  ASSERT_EQ(qtfixtures::ProbeFile(wide).streams.size(), 2u) << "ffmpeg still reads it";
  OSErr error = noErr;
  EXPECT_EQ(OpenMovie(wide, &error), nullptr);
  EXPECT_EQ(error, noMovieFound);
}

TEST_F(ImportersTest, FromMemoryByNameOrType) {
  const std::string wave = qtfixtures::ReadFile(qtfixtures::Wave());
  const std::string mp3 = qtfixtures::ReadFile(qtfixtures::Mp3());
  struct Case {
    const std::string* bytes;
    const char* name;
    const char* mime;
  };
  // The MP3 comes once with a type and once with neither name nor type, so in the last case only
  // the bytes can tell what it is. Both strings outlive the loop, as the references point into
  // them.
  for (const Case& c : {Case{&wave, "tone.wav", ""}, Case{&mp3, "", "audio/mpeg"}, Case{&mp3, "", ""}}) {
    SCOPED_TRACE(std::string(c.name) + c.mime);
    Handle reference = PointerReference(*c.bytes, c.name, c.mime);
    Movie movie = nullptr;
    EXPECT_EQ(NewMovieFromDataRef(&movie, 0x501, nullptr, reference, Code("ptr ")), noErr);
    if (movie != nullptr) {
      EXPECT_EQ(GetMovieTrackCount(movie), 1);
    }
    DisposeMovie(movie);
    DisposeHandle(reference);
  }
}

TEST_F(ImportersTest, MovieImporterForData) {
  struct Case {
    std::string path;
    const char* importer;  // "" for none
  };
  const Case cases[] = {{qtfixtures::Wave(), "WAVE"},
                        {qtfixtures::Aiff(), "AIFF"},
                        {qtfixtures::Mp3(), "MP3 "},
                        {qtfixtures::Mp4(), "MooV"},  // it holds a movie atom: a movie file
                        {qtfixtures::M4a(), "MooV"},
                        {qtfixtures::Simple(), "MooV"},
                        {qtfixtures::Picture("png"), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FSSpec spec = SpecOf(c.path);
    AliasHandle alias = nullptr;
    ASSERT_EQ(NewAliasMinimal(&spec, &alias), noErr);
    Component importer = nullptr;
    const OSErr error = GetMovieImporterForDataRef(Code("alis"), alias, kGetMovieImporterDontConsiderGraphicsImporters,
                                                   &importer);
    DisposeHandle(alias);
    if (*c.importer == '\0') {
      EXPECT_EQ(error, cantFindHandler);
      continue;
    }
    ASSERT_EQ(error, noErr);
    ComponentDescription description{};
    GetComponentInfo(importer, &description, nullptr, nullptr, nullptr);
    EXPECT_EQ(TextOf(description.componentType), "eat ");
    EXPECT_EQ(TextOf(description.componentSubType), c.importer);
  }
}

TEST_F(ImportersTest, GraphicsImportersForPictureFiles) {
  for (auto [extension, subtype] : {std::pair{"png", "PNGf"}, std::pair{"jpg", "JPEG"}, std::pair{"gif", "GIFf"},
                                    std::pair{"bmp", "BMPf"}}) {
    SCOPED_TRACE(extension);
    FSSpec spec = SpecOf(qtfixtures::Picture(extension));
    ComponentInstance importer = nullptr;
    ASSERT_EQ(GetGraphicsImporterForFile(&spec, &importer), noErr);
    Rect bounds{};
    EXPECT_EQ(GraphicsImportGetNaturalBounds(importer, &bounds), noErr);
    // The fixtures are 160 × 120 in each format, so one pair of numbers serves the whole loop.
    EXPECT_EQ(bounds.right, 160);
    EXPECT_EQ(bounds.bottom, 120);
    EXPECT_EQ(CloseComponent(importer), noErr);
  }
  FSSpec wave = SpecOf(qtfixtures::Wave());
  ComponentInstance importer = nullptr;
  // A sound file has a movie importer but no graphics importer, and the instance must stay null so
  // that a caller has nothing to close.
  EXPECT_EQ(GetGraphicsImporterForFile(&wave, &importer), cantFindHandler);
  EXPECT_EQ(importer, nullptr);
}

// A picture past 8192 × 8192 pixels has its importer, but is refused by the size it declares
// (noCodecErr, as a picture that cannot be decoded); one just within is read whole.
TEST_F(ImportersTest, PicturesHeldToThePixelBudget) {
  struct Case {
    const char* extension;
    int width, height;
    bool read;
  };
  const Case cases[] = {
      {"gif", 16000, 16000, false}, {"png", 16000, 16000, false}, {"bmp", 16000, 16000, false},
      {"jpg", 8192, 8193, false},   {"jpg", 8192, 8192, true},
  };
  for (const Case& c : cases) {
    const std::string path = qtfixtures::DeclaredPicture(c.extension, c.width, c.height);
    SCOPED_TRACE(path);
    FSSpec spec = SpecOf(path);
    ComponentInstance importer = nullptr;
    ASSERT_EQ(GetGraphicsImporterForFile(&spec, &importer), noErr);
    Rect bounds{};
    EXPECT_EQ(GraphicsImportGetNaturalBounds(importer, &bounds), c.read ? noErr : noCodecErr);
    EXPECT_EQ(bounds.right, c.read ? c.width : 0);
    EXPECT_EQ(bounds.bottom, c.read ? c.height : 0);
    CloseComponent(importer);

    short file = 0;
    ASSERT_EQ(FSpOpenDF(&spec, fsCurPerm, &file), noErr);
    PicHandle thumbnail = reinterpret_cast<PicHandle>(NewHandle(0));
    EXPECT_EQ(MakeThumbnailFromPictureFile(file, 0, thumbnail, nullptr), c.read ? noErr : noCodecErr);
    FSClose(file);
    ASSERT_EQ(GetHandleSize(reinterpret_cast<Handle>(thumbnail)) > 0, c.read) << "nothing put in when refused";
    if (c.read) {
      EXPECT_EQ((**thumbnail).picFrame.right, 80);
    }
    KillPicture(thumbnail);
  }
}

TEST_F(ImportersTest, ThumbnailsOfPictureFilesAndPictures) {
  FSSpec spec = SpecOf(qtfixtures::Picture("png"));
  short file = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsCurPerm, &file), noErr);
  // The caller supplies the handle, empty here, and the call fills it with the picture.
  PicHandle thumbnail = reinterpret_cast<PicHandle>(NewHandle(0));
  ASSERT_EQ(MakeThumbnailFromPictureFile(file, 0, thumbnail, nullptr), noErr);
  FSClose(file);
  // The wider side decides: 80 / 160 is one half, so 160 × 120 becomes 80 × 60.
  EXPECT_EQ((**thumbnail).picFrame.right, 80) << "fitted within 80 × 80, proportions kept";
  EXPECT_EQ((**thumbnail).picFrame.bottom, 60);

  PicHandle again = reinterpret_cast<PicHandle>(NewHandle(0));
  ASSERT_EQ(MakeThumbnailFromPicture(thumbnail, 0, again, nullptr), noErr);
  // The picture already fits the 80 × 80 box, so a second pass must not shrink it again.
  EXPECT_EQ((**again).picFrame.right, 80);
  KillPicture(again);

  HANDLE bitmap = GetDIBFromPICT(thumbnail);
  ASSERT_NE(bitmap, nullptr);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(bitmap));
  EXPECT_EQ(header->biWidth, 80);
  EXPECT_EQ(header->biHeight, 60) << "bottom-up";
  EXPECT_EQ(header->biBitCount, 32);
  // Reads through the locked pointer, so the bitmap may be unlocked and freed only after this
  // call.
  PicHandle back = GetPICTFromDIB(reinterpret_cast<BITMAPINFO*>(header));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(BytesOf(reinterpret_cast<Handle>(back)), BytesOf(reinterpret_cast<Handle>(thumbnail)))
      << "a bitmap of a picture is the same picture again";
  GlobalUnlock(bitmap);
  GlobalFree(bitmap);
  KillPicture(back);
  KillPicture(thumbnail);

  Handle notAPicture = HandleOf("not a picture at all, just bytes");
  EXPECT_EQ(GetDIBFromPICT(reinterpret_cast<PicHandle>(notAPicture)), nullptr);
  // Source and destination are the same handle here, and the bad source must still be reported as
  // paramErr.
  EXPECT_EQ(MakeThumbnailFromPicture(reinterpret_cast<PicHandle>(notAPicture), 0,
                                     reinterpret_cast<PicHandle>(notAPicture), nullptr),
            paramErr);
  DisposeHandle(notAPicture);
}

TEST_F(ImportersTest, BitmapsOfEveryRowOrderAndTheirBounds) {
  struct Case {
    const char* what;
    LONG height;
    WORD bits;
    // When not 0, the block really is this small while its header goes on claiming two full rows.
    SIZE_T blockSize;  // 0: all the pixels
    bool made;
    bool moveable = false;  // a locked moveable block, as the host hands its pictures over
  };
  const Case cases[] = {
      {"bottom-up, 24 bits", 2, 24, 0, true},
      {"top-down, 32 bits", -2, 32, 0, true},
      {"8 bits", 2, 8, 0, false},
      {"a block too small for the rows it claims", 2, 32, sizeof(BITMAPINFOHEADER) + 4, false},
      {"a moveable block", 2, 32, 0, true, true},
      {"a moveable block too small for its rows", 2, 32, sizeof(BITMAPINFOHEADER) + 4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bitmap rows are padded to whole groups of 4 bytes. Three pixels take 9 bytes at 24 bits and
    // are padded to 12; at 32 bits they take exactly 12, and at 8 bits 3 become 4.
    const SIZE_T stride = (3 * c.bits + 31) / 32 * 4;
    // A complete 32-bit block has 40 + 2 × 12 = 64 bytes. The short ones have 44, room for one
    // pixel of the six.
    const SIZE_T size = c.blockSize != 0 ? c.blockSize : sizeof(BITMAPINFOHEADER) + stride * 2;
    HGLOBAL block = GlobalAlloc((c.moveable ? GMEM_MOVEABLE : GMEM_FIXED) | GMEM_ZEROINIT, size);
    // For a fixed block the pointer equals the handle, for a moveable one it does not.
    // GetPICTFromDIB is given only the pointer, so it has to find the block's real size from that
    // in both cases.
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    *header = {sizeof(BITMAPINFOHEADER), 3, c.height, 1, c.bits, BI_RGB, 0, 0, 0, 0, 0};
    // Pixels follow the header directly, as these depths are written without a colour table.
    auto* pixels = reinterpret_cast<uint8_t*>(header + 1);
    if (c.blockSize == 0) pixels[0] = 0x7F;  // blue of the first pixel of the first row
    PicHandle picture = GetPICTFromDIB(reinterpret_cast<BITMAPINFO*>(header));
    EXPECT_EQ(picture != nullptr, c.made);
    if (picture != nullptr) {
      EXPECT_EQ((**picture).picFrame.right, 3);
      EXPECT_EQ((**picture).picFrame.bottom, 2);
      const std::string bytes = BytesOf(reinterpret_cast<Handle>(picture));
      // The picture ends in its pixels, 3 × 2 of 4 bytes with the top row first, so the top row
      // starts 24 bytes before the end and the bottom row 12. The marked byte is in the first
      // stored row, which is the top one for a negative height and the bottom one otherwise.
      const size_t topLeft = bytes.size() - 3 * 2 * 4;
      const size_t bottomLeft = bytes.size() - 3 * 4;
      EXPECT_EQ(static_cast<uint8_t>(bytes[c.height < 0 ? topLeft : bottomLeft]), 0x7F) << "the first row's place";
      KillPicture(picture);
    }
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

TEST_F(ImportersTest, CurrentPortAndDevice) {
  CGrafPtr port = nullptr;
  GDHandle device = nullptr;
  GetGWorld(&port, &device);
  EXPECT_NE(port, nullptr);
  EXPECT_NE(device, nullptr);
  // An address that was never handed out as a port. It must be refused without being followed, and
  // the current port must stay as it was.
  SetGWorld(reinterpret_cast<CGrafPtr>(0x1234), nullptr);
  EXPECT_EQ(GetMoviesError(), paramErr) << "a port it does not know";
  CGrafPtr still = nullptr;
  GetGWorld(&still, nullptr);
  EXPECT_EQ(still, port);
  // Setting the pair that GetGWorld gave is accepted, and also replaces the paramErr left by the
  // refused call.
  SetGWorld(port, device);
  EXPECT_EQ(GetMoviesError(), noErr);
}

}  // namespace
