// QuickTime's types, records and constants, as the plug-ins and our QuickTime both see
// them: 32-bit, little-endian, records with two-byte packing as QuickTime lays them out.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef int32_t ComponentResult;
typedef uint32_t OSType;
typedef uint32_t FourCharCode;
typedef unsigned char Boolean;
typedef int8_t SInt8;
typedef int16_t SInt16;
typedef uint16_t UInt16;
typedef int32_t SInt32;
typedef uint32_t UInt32;
typedef uint8_t UInt8;
typedef long Size;
typedef long Fixed;
typedef short ScriptCode;
typedef short QDErr;
typedef unsigned long GWorldFlags;
typedef unsigned long ItemCount;
typedef unsigned long ByteCount;

typedef char* Ptr;
// A handle points to the block's master pointer, so the data is two dereferences away, and the
// inner pointer can change when the block is resized.
typedef Ptr* Handle;
typedef unsigned char Str255[256];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStr255Param;

typedef long TimeValue;
typedef long TimeScale;
typedef int64_t SInt64;
typedef int64_t TimeValue64;

// Objects QuickTime makes and the program only passes back.
typedef struct OpaqueMovie* Movie;
typedef struct OpaqueTrack* Track;
typedef struct OpaqueMedia* Media;
typedef struct OpaqueUserData* UserData;
typedef struct OpaqueTimeBase* TimeBase;
typedef struct OpaqueComponent* Component;
typedef struct OpaqueComponentInstance* ComponentInstance;
typedef struct OpaqueGrafPort* CGrafPtr;
typedef CGrafPtr GrafPtr;
typedef CGrafPtr GWorldPtr;
typedef struct OpaqueGDevice** GDHandle;
typedef struct OpaqueColorTable** CTabHandle;
typedef const void* CFTypeRef;
typedef const struct OpaqueCFString* CFStringRef;
typedef const struct OpaqueCFAllocator* CFAllocatorRef;

// The three instance names are one type to the compiler, so a media handler passed where a data
// handler is expected goes unnoticed. MovieImportComponent differs: it names a component, not an
// open instance.
typedef ComponentInstance DataHandler;
typedef ComponentInstance GraphicsImportComponent;
typedef ComponentInstance MediaHandler;
typedef Component MovieImportComponent;

typedef long CFIndex;
typedef uint32_t CFStringEncoding;
typedef uint16_t UniChar;

// An atom container is a handle; atoms are byte offsets in it.
typedef Handle QTAtomContainer;
typedef long QTAtom;
typedef long QTAtomType;
typedef long QTAtomID;

typedef Handle AliasHandle;

typedef OSType QTPropertyClass;
typedef OSType QTPropertyID;
typedef OSType QTPropertyValueType;
typedef void* QTPropertyValuePtr;
typedef const void* ConstQTPropertyValuePtr;

// Metadata: a reference-counted reference, items by 64-bit identifiers (0: none).
typedef struct OpaqueQTMetaDataRef* QTMetaDataRef;
typedef uint64_t QTMetaDataItem;
typedef OSType QTMetaDataStorageFormat;
typedef OSType QTMetaDataKeyFormat;

#pragma pack(push, 2)

// Vertical comes first, the reverse of a Windows POINT: Point{10, 20} is 10 down and 20 across.
struct Point {
  short v;
  short h;
};

struct Rect {
  short top;
  short left;
  short bottom;
  short right;
};

// QuickTime for Windows' FSSpec: volume, folder and a name of up to 255
// bytes, 262 bytes in all.
struct FSSpec {
  short vRefNum;
  // Two-byte packing puts this at offset 2, so the record is 2 + 4 + 256 = 262 bytes; with natural
  // alignment it would sit at offset 4 and the record would take 264.
  long parID;
  Str255 name;
};

struct FInfo {
  OSType fdType;
  OSType fdCreator;
  unsigned short fdFlags;
  Point fdLocation;
  short fdFldr;
};

struct Picture {
  short picSize;
  Rect picFrame;
};
typedef Picture* PicPtr;
typedef PicPtr* PicHandle;

// A graphics world's pixels: where they are, how many bytes a row takes (the high bit marks
// a pixel map), their bounds and their format.
struct PixMap {
  Ptr baseAddr;
  short rowBytes;
  Rect bounds;
  short pmVersion;
  short packType;
  long packSize;
  Fixed hRes;
  Fixed vRes;
  short pixelType;
  short pixelSize;
  short cmpCount;
  short cmpSize;
  OSType pixelFormat;
  CTabHandle pmTable;
  void* pmExt;
};
typedef PixMap* PixMapPtr;
typedef PixMapPtr* PixMapHandle;

struct ComponentDescription {
  OSType componentType;
  OSType componentSubType;
  OSType componentManufacturer;
  unsigned long componentFlags;
  // A bit set here makes the same bit of componentFlags count in a component search; with a zero
  // mask the flags are ignored.
  unsigned long componentFlagsMask;
};

struct QTNewMoviePropertyElement {
  QTPropertyClass propClass;
  QTPropertyID propID;
  ByteCount propValueSize;
  QTPropertyValuePtr propValueAddress;
  OSStatus propStatus;
};

// The data reference of the 'ptr ' data handler.
struct PointerDataRefRecord {
  void* data;
  Size dataLength;
};

// Sample descriptions: the common header, then the fields of each kind of media.
struct SampleDescription {
  long descSize;
  long dataFormat;
  long resvd1;
  short resvd2;
  short dataRefIndex;
};
typedef SampleDescription* SampleDescriptionPtr;
typedef SampleDescriptionPtr* SampleDescriptionHandle;

struct ImageDescription {
  long idSize;
  OSType cType;
  long resvd1;
  short resvd2;
  short dataRefIndex;
  short version;
  short revisionLevel;
  long vendor;
  long temporalQuality;
  long spatialQuality;
  short width;
  short height;
  Fixed hRes;
  Fixed vRes;
  long dataSize;
  short frameCount;
  unsigned char name[32];  // length-prefixed
  short depth;
  short clutID;
};

struct SoundDescription {
  long descSize;
  OSType dataFormat;
  long resvd1;
  short resvd2;
  short dataRefIndex;
  short version;
  short revlevel;
  long vendor;
  short numChannels;
  short sampleSize;
  short compressionID;
  short packetSize;
  // Unsigned because 44100 Hz is 0xAC440000, which would be negative in a signed long. Rates of
  // 65536 Hz and more do not fit.
  unsigned long sampleRate;  // 16.16
};

typedef SoundDescription* SoundDescriptionPtr;
typedef SoundDescriptionPtr* SoundDescriptionHandle;

// A 64-bit value as QuickTime keeps it on a little-endian machine.
struct wide {
  UInt32 lo;
  SInt32 hi;
};
typedef wide CompTimeValue;

struct TimeRecord {
  CompTimeValue value;
  TimeScale scale;
  TimeBase base;
};

struct TimeCodeDef {
  long flags;
  TimeScale fTimeScale;
  // The frame rate is fTimeScale / frameDuration: 30000 / 1001 gives about 29.97, for which
  // numFrames is the rounded 30.
  TimeValue frameDuration;
  UInt8 numFrames;
  UInt8 padding;
};

// A time code: hours, minutes (bit 0x80 marks a negative time), seconds and frames, or,
// with the counter flag, one counter.
struct TimeCodeTime {
  UInt8 hours;
  UInt8 minutes;
  UInt8 seconds;
  UInt8 frames;
};
struct TimeCodeCounter {
  long counter;
};
union TimeCodeRecord {
  TimeCodeTime t;
  TimeCodeCounter c;
};

// A time code media's sample description: the header, flags, the definition, then where
// the source reference's user data begins.
struct TimeCodeDescription {
  long descSize;
  long dataFormat;
  long resvd1;
  short resvd2;
  short dataRefIndex;
  long flags;
  TimeCodeDef timeCodeDef;
  long srcRef[1];
};
typedef TimeCodeDescription* TimeCodeDescriptionPtr;
typedef TimeCodeDescriptionPtr* TimeCodeDescriptionHandle;

struct FontInfo {
  short ascent;
  short descent;
  short widMax;
  short leading;
};

#pragma pack(pop)

#include "qt/callbacks_and_sound.h"

static_assert(sizeof(FSSpec) == 262, "FSSpec record");
static_assert(sizeof(FInfo) == 16, "finder information");
static_assert(sizeof(Picture) == 10, "picture header");
static_assert(sizeof(PixMap) == 50, "pixel map");
static_assert(sizeof(ComponentDescription) == 20, "component description");
static_assert(sizeof(QTNewMoviePropertyElement) == 20, "new-movie property");
static_assert(sizeof(PointerDataRefRecord) == 8, "pointer data reference");
static_assert(sizeof(SampleDescription) == 16, "sample description header");
static_assert(sizeof(ImageDescription) == 86, "image description");
static_assert(sizeof(SoundDescription) == 36, "sound description");
static_assert(sizeof(TimeCodeDef) == 14, "time code definition");
static_assert(sizeof(TimeRecord) == 16, "time record");
static_assert(sizeof(TimeCodeRecord) == 4, "time code record");
static_assert(sizeof(TimeCodeDescription) == 38, "time code description");

// What QuickTime calls while it flattens a movie: the movie, the message (open, percent
// done, close), the operation, the fraction done (16.16) and the program's reference. A
// result other than noErr cancels the operation with that result.
typedef OSErr (*MovieProgressProcPtr)(Movie movie, short message, short whatOperation, Fixed percentDone,
                                      long refcon);
typedef MovieProgressProcPtr MovieProgressUPP;

// A four-character code from its text: 'moov' as FOUR_CHAR_CODE("moov").
constexpr OSType FOUR_CHAR_CODE(const char (&text)[5]) {
  // The step through unsigned char keeps a character above 0x7F from being sign-extended over the
  // higher bytes. "moov" gives 0x6D6F6F76, and since the parameter is an array of five, a literal
  // of another length does not compile.
  return static_cast<OSType>(static_cast<unsigned char>(text[0])) << 24 |
         static_cast<OSType>(static_cast<unsigned char>(text[1])) << 16 |
         static_cast<OSType>(static_cast<unsigned char>(text[2])) << 8 |
         static_cast<OSType>(static_cast<unsigned char>(text[3]));
}

// Result codes.
enum : OSErr {
  noErr = 0,
  dskFulErr = -34,
  ioErr = -36,
  bdNamErr = -37,
  eofErr = -39,
  tmfoErr = -42,
  fnfErr = -43,
  dupFNErr = -48,
  opWrErr = -49,
  paramErr = -50,
  rfNumErr = -51,
  permErr = -54,
  wrPermErr = -61,
  memFullErr = -108,
  nilHandleErr = -109,
  memWZErr = -111,
  dirNFErr = -120,
  userCanceledErr = -128,
  cDepthErr = -157,
  couldNotResolveDataRef = -2000,
  badImageDescription = -2001,
  cantFindHandler = -2003,
  cantOpenHandler = -2004,
  noMediaHandler = -2006,
  noDataHandler = -2007,
  invalidMedia = -2008,
  invalidTrack = -2009,
  invalidMovie = -2010,
  invalidSampleTable = -2011,
  invalidDataRef = -2012,
  invalidDuration = -2014,
  invalidTime = -2015,
  badEditList = -2017,
  movieToolboxUninitialized = -2020,
  userDataItemNotFound = -2026,
  maxSizeToGrowTooSmall = -2027,
  badTrackIndex = -2028,
  trackIDNotFound = -2029,
  internalQuickTimeError = -2034,
  invalidSampleNum = -2037,
  invalidChunkNum = -2038,
  invalidSampleDescIndex = -2039,
  invalidSampleDescription = -2041,
  endOfDataReached = -2046,
  noMovieFound = -2048,
  badDataRefIndex = -2050,
  featureUnsupported = -2053,
  noVideoTrackInMovieErr = -2054,
  qtmlDllLoadErr = -2095,  // the library or its dispatcher could not be reached
  gestaltUndefSelectorErr = -5551,
  invalidAtomErr = -2100,
  invalidAtomContainerErr = -2101,
  invalidAtomTypeErr = -2102,
  invalidAtomIDErr = -2103,
  invalidAtomIndexErr = -2104,
  duplicateAtomTypeAndIDErr = -2105,
  cannotFindAtomErr = -2106,
  invalidComponentID = -3000,
  codecErr = -8960,
  noCodecErr = -8961,
  siUnknownInfoType = -231,
};

enum : ComponentResult {
  badComponentInstance = static_cast<ComponentResult>(0x80008001),
  badComponentSelector = static_cast<ComponentResult>(0x80008002),
};

enum : OSStatus {
  kQTPropertyNotSupportedErr = -2195,
};

// New-movie flags.
enum : short {
  newMovieActive = 1 << 0,
  newMovieDontResolveDataRefs = 1 << 1,
  newMovieDontAskUnresolvedDataRefs = 1 << 2,
  newMovieDontAutoAlternates = 1 << 3,
  newMovieAsyncOK = 1 << 8,
  newMovieIdleImportOK = 1 << 10,
};

// Track search flags of GetMovieIndTrackType.
enum : long {
  movieTrackMediaType = 1 << 0,
  movieTrackCharacteristic = 1 << 1,
  movieTrackEnabledOnly = 1 << 2,
};

// Flags of GetMovieImporterForDataRef.
enum : long {
  kGetMovieImporterValidateToFind = 1 << 0,
  kGetMovieImporterAllowNewFile = 1 << 1,
  kGetMovieImporterDontConsiderGraphicsImporters = 1 << 2,
};

// Play hints of SetMoviePlayHints.
enum : long {
  hintsAllowInterlace = 1 << 6,
  hintsHighQuality = 1 << 8,
  hintsAllowBlacklining = 1 << 14,
  hintsPlayingEveryFrame = 1 << 18,
  hintsSingleField = 1 << 20,
  hintsDeinterlaceFields = 1 << 26,
};

// What GetMovieNextInterestingTime looks for.
enum : short {
  nextTimeMediaSample = 1 << 0,
  nextTimeMediaEdit = 1 << 1,
  nextTimeTrackEdit = 1 << 2,
  nextTimeSyncSample = 1 << 3,
  nextTimeStep = 1 << 4,
  nextTimeEdgeOK = 1 << 14,
  nextTimeIgnoreActiveSegment = static_cast<short>(1 << 15),
};

// Flags of LoadMovieIntoRam.
enum : long {
  keepInRam = 1 << 0,
  unkeepInRam = 1 << 1,
  flushFromRam = 1 << 2,
  loadForwardTrackEdits = 1 << 3,
  loadBackwardTrackEdits = 1 << 4,
};

// Load states of GetMovieLoadState.
enum : long {
  kMovieLoadStateError = -1,
  kMovieLoadStateLoading = 1000,
  kMovieLoadStateLoaded = 2000,
  kMovieLoadStatePlayable = 10000,
  kMovieLoadStatePlaythroughOK = 20000,
  kMovieLoadStateComplete = 100000,
};

// Flags of CreateMovieFile and of the files FlattenMovie writes.
enum : long {
  createMovieFileDeleteCurFile = static_cast<long>(1UL << 31),
  createMovieFileDontCreateMovie = 1L << 30,
  createMovieFileDontOpenFile = 1L << 29,
  createMovieFileDontCreateResFile = 1L << 28,
};

// Flags of FlattenMovie.
enum : long {
  flattenAddMovieToDataFork = 1L << 0,
  flattenActiveTracksOnly = 1L << 2,
  flattenDontInterleaveFlatten = 1L << 3,
  flattenFSSpecPtrIsDataRefRecordPtr = 1L << 4,
  flattenCompressMovieResource = 1L << 5,
  flattenForceMovieResourceBeforeMovieData = 1L << 6,
};

// The resource ID of a movie kept in a file's data fork.
enum : short { movieInDataForkResID = -1 };

// Progress procedures: their messages, and the operation they report on.
enum : short {
  movieProgressOpen = 0,
  movieProgressUpdatePercent = 1,
  movieProgressClose = 2,
};
enum : short { progressOpFlatten = 1 };

// The pixel formats of graphics worlds: 16-bit big-endian 5-5-5, 24-bit RGB, 32-bit ARGB.
enum : OSType {
  k16BE555PixelFormat = 0x00000010,
  k24RGBPixelFormat = 0x00000018,
  k32ARGBPixelFormat = 0x00000020,
};

// File permissions.
enum : SInt8 {
  fsCurPerm = 0,
  fsRdPerm = 1,
  fsWrPerm = 2,
  fsRdWrPerm = 3,
};

// Data handler open flags.
enum : long {
  kDataHCanRead = 1 << 0,
  // Bit 1 is skipped: writing is 4, so reading and writing together is 5, not 3.
  kDataHCanWrite = 1 << 2,
};

// Offset 0 stands for the container itself, so top-level atoms are asked for with this as their
// parent.
enum : QTAtom { kParentAtomIsContainer = 0 };

enum : long { kQTAccessKeySystemWide = 1 << 0 };

// Text encodings of text objects: Apple's text encoding numbers.
enum : CFStringEncoding {
  kCFStringEncodingMacRoman = 0,
  kCFStringEncodingWindowsLatin1 = 0x0500,
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUnicode = 0x0100,
  // This is the Unicode number 0x0100 with 0x08000000 added, so comparing the low 16 bits alone
  // would not tell the two apart.
  kCFStringEncodingUTF8 = 0x08000100,
};

// Time code definition flags, and the time code handler's display flag.
enum : long {
  tcDropFrame = 1 << 0,
  tc24HourMax = 1 << 1,
  tcNegTimesOK = 1 << 2,
  tcCounter = 1 << 3,
};
enum : long { tcdfShowTimeCode = 1 << 0 };

// Metadata's storage formats, key formats, item properties and result codes.
enum : OSType {
  kQTMetaDataStorageFormatQuickTime = FOUR_CHAR_CODE("mdta"),
  kQTMetaDataStorageFormatiTunes = FOUR_CHAR_CODE("itms"),
  kQTMetaDataStorageFormatUserData = FOUR_CHAR_CODE("udta"),
  kQTMetaDataKeyFormatQuickTime = FOUR_CHAR_CODE("mdta"),
  kQTMetaDataKeyFormatiTunesShortForm = FOUR_CHAR_CODE("itsk"),
  kQTMetaDataKeyFormatiTunesLongForm = FOUR_CHAR_CODE("itlk"),
  kQTMetaDataKeyFormatUserData = FOUR_CHAR_CODE("udta"),
  kPropertyClass_MetaDataItem = FOUR_CHAR_CODE("mdit"),
  kQTMetaDataItemPropertyID_StorageFormat = FOUR_CHAR_CODE("frmt"),
  kQTMetaDataItemPropertyID_Key = FOUR_CHAR_CODE("key "),
  kQTMetaDataItemPropertyID_KeyFormat = FOUR_CHAR_CODE("keyf"),
  kQTMetaDataItemPropertyID_Locale = FOUR_CHAR_CODE("loc "),
  kQTMetaDataItemPropertyID_DataType = FOUR_CHAR_CODE("dtyp"),
  kQTMetaDataItemPropertyID_Value = FOUR_CHAR_CODE("valu"),
};
enum : UInt32 {
  kQTMetaDataTypeBinary = 0,
  kQTMetaDataTypeUTF8 = 1,
  kQTMetaDataTypeUTF16BE = 2,
  kQTPropertyFlagCanGet = 1 << 0,
  kQTPropertyFlagCanSet = 1 << 1,
};
enum : OSStatus {
  kQTPropertyBadValueSizeErr = -2184,
  kQTPropertyReadOnlyErr = -2191,
  kQTPropertyValueTooSmallErr = -2196,
  kQTMetaDataInvalidMetaDataErr = -2180,
  kQTMetaDataInvalidItemErr = -2181,
  kQTMetaDataInvalidStorageFormatErr = -2182,
  kQTMetaDataInvalidKeyFormatErr = -2183,
};

// Movie controllers: the standard controller's component, its actions and their records.
typedef ComponentInstance MovieController;
typedef Boolean (*MCActionFilterWithRefConProcPtr)(MovieController mc, short action, void* params, long refCon);
typedef MCActionFilterWithRefConProcPtr MCActionFilterWithRefConUPP;
inline MCActionFilterWithRefConUPP NewMCActionFilterWithRefConUPP(MCActionFilterWithRefConProcPtr proc) {
  return proc;
}

#pragma pack(push, 2)
// The parameter of mcActionShowStatusString.
struct QTStatusStringRecord {
  long stringTypeFlags;
  char* statusString;
};
#pragma pack(pop)
static_assert(sizeof(QTStatusStringRecord) == 8, "status string record");

// Flags of NewMovieController: the movie at the rectangle's top left, at its own size.
enum : long { mcTopLeftMovie = 1 << 0 };

// Controller actions (MCDoAction) and what each one's parameter is.
enum : short {
  mcActionPlay = 8,                  // the rate, Fixed
  mcActionStep = 18,                 // the number of steps, long
  mcActionSetSelectionBegin = 29,    // TimeRecord*
  mcActionSetSelectionDuration = 30, // TimeRecord*
  mcActionSetKeysEnabled = 32,       // Boolean
  mcActionGetKeysEnabled = 33,       // Boolean*
  mcActionSetPlaySelection = 34,     // Boolean
  mcActionGetPlaySelection = 35,     // Boolean*
  mcActionSetPlayEveryFrame = 40,    // Boolean
  mcActionGetPlayEveryFrame = 41,    // Boolean*
  mcActionGetPlayRate = 42,          // Fixed*
  mcActionShowStatusString = 69,     // QTStatusStringRecord*
};

// Sound converters: a format of sound (flags, format code, channels, bits per sample,
// rate in 16.16, frames and where they are); the extended form that a converter's fill
// procedure hands back, which adds the bytes and frame sizes of compressed sound; and what
// a converter tells of its input's compression.
typedef struct OpaqueSoundConverter* SoundConverter;
#pragma pack(push, 2)
struct SoundComponentData {
  long flags;
  OSType format;
  short numChannels;
  short sampleSize;
  UnsignedFixed sampleRate;
  long sampleCount;
  uint8_t* buffer;
  long reserved;
};
struct ExtendedSoundComponentData {
  SoundComponentData desc;
  long recordSize;
  long extendedFlags;
  long bufferSize;
  long frameCount;
  long* frameSizesArray;
  long commonFrameSize;
  void* extensionsPtr;
  long extensionsSize;
  unsigned long bufferFlags;
  unsigned long bufferFlagsMask;
};
struct CompressionInfo {
  long recordSize;
  OSType format;
  short compressionID;
  unsigned short samplesPerPacket;
  unsigned long bytesPerPacket;
  unsigned long bytesPerFrame;
  unsigned long bytesPerSample;
  unsigned long futureUse1;
};
#pragma pack(pop)
static_assert(sizeof(SoundComponentData) == 28, "sound component data");
static_assert(sizeof(ExtendedSoundComponentData) == 68, "extended sound component data");
static_assert(sizeof(CompressionInfo) == 28, "compression information");

// What a converter calls for more source: it points `data` at the next data and answers
// false once there is none.
typedef Boolean (*SoundConverterFillBufferDataProcPtr)(SoundComponentData** data, void* refCon);
typedef SoundConverterFillBufferDataProcPtr SoundConverterFillBufferDataUPP;

enum : long {
  kScheduledSource = 1 << 7,
  kExtendedSoundData = 1 << 14,  // the data is ExtendedSoundComponentData
};
// Which fields of ExtendedSoundComponentData hold something.
enum : long {
  kExtendedSoundSampleCountNotValid = 1 << 0,
  kExtendedSoundBufferSizeValid = 1 << 1,
  kExtendedSoundFrameSizesValid = 1 << 2,
  kExtendedSoundCommonFrameSizeValid = 1 << 3,
};
// What a converter's information selectors name: whether the client takes packets of
// varying size, the output rate and channels, the decompression parameters (the sound
// description's 'wave' extension), the input's compression and its largest packet.
enum : OSType {
  siClientAcceptsVBR = FOUR_CHAR_CODE("cvbr"),
  siOutputSampleRate = FOUR_CHAR_CODE("cprt"),
  siOutputChannelCount = FOUR_CHAR_CODE("cpct"),
  siDecompressionParams = FOUR_CHAR_CODE("wave"),
  siOutputRateNow = FOUR_CHAR_CODE("cort"),
  siCompressionFactor = FOUR_CHAR_CODE("cmfa"),
  siCompressionMaxPacketSize = FOUR_CHAR_CODE("cmxp"),
};
// Output flags of SoundConverterFillBuffer.
enum : unsigned long {
  kSoundConverterDidntFillBuffer = 1 << 0,
  kSoundConverterHasLeftOverData = 1 << 2,
};
// The compression ID of sound whose packets vary in size.
enum : short { variableCompression = -2 };

// Image compression: a codec's type and quality, and the codec chosen (0: any of the type).
typedef OSType CodecType;
typedef unsigned long CodecQ;
typedef Component CompressorComponent;
typedef ImageDescription* ImageDescriptionPtr;
typedef ImageDescriptionPtr* ImageDescriptionHandle;
enum : CodecQ { codecNormalQuality = 0x200 };

// The kind of status string a QTStatusStringRecord holds: streaming status.
enum : long { kStatusStringIsStreamingStatus = 1 << 2 };

// Movie controller result codes, and the Scrap Manager's for a paste with nothing to paste.
enum : OSErr {
  noScrapErr = -100,
  editingNotAllowed = -9998,
};

// Tracks and their media: matrices, colours, the sample descriptions of text, and what a
// sound media handler is told and tells.
#pragma pack(push, 2)

// Maps a point (x, y, 1) to (x', y', w') as a row times the matrix: [0][0], [0][1], [1][0],
// [1][1], [2][0] and [2][1] are 16.16 values, [0][2], [1][2] and [2][2] are 2.30 values.
struct MatrixRecord {
  Fixed matrix[3][3];
};

struct RGBColor {
  unsigned short red;
  unsigned short green;
  unsigned short blue;
};

// A text's style as the scrap and text descriptions keep it.
struct ScrpSTElement {
  long scrpStartChar;
  short scrpHeight;
  short scrpAscent;
  short scrpFont;
  unsigned char scrpFace;
  unsigned char filler;
  short scrpSize;
  RGBColor scrpColor;
};

struct TextDescription {
  long descSize;
  long dataFormat;
  long resvd1;
  short resvd2;
  short dataRefIndex;
  long displayFlags;
  long textJustification;
  RGBColor bgColor;
  Rect defaultTextBox;
  ScrpSTElement defaultStyle;
  unsigned char defaultFontName[1];  // length-prefixed, to the end of the record
};

// A QuickDraw region: its size in bytes and bounding box; what follows is QuickDraw's own.
struct MacRegion {
  unsigned short rgnSize;
  Rect rgnBBox;
};
typedef MacRegion* RgnPtr;
typedef RgnPtr* RgnHandle;

// One bit a pixel, 1 for black; a 1-bit pixel map starts with the same fields.
struct BitMap {
  Ptr baseAddr;
  short rowBytes;
  Rect bounds;
};

// Eight rows of eight pixels, one bit each: 1 draws in the foreground colour.
struct Pattern {
  UInt8 pat[8];
};

// The bands of a sound media handler's equalizer: their count and centre frequencies.
struct MediaEQSpectrumBandsRecord {
  short count;
  UnsignedFixed* frequency;
};
typedef MediaEQSpectrumBandsRecord* MediaEQSpectrumBandsRecordPtr;

struct LevelMeterInfo {
  short numChannels;
  UInt8 leftMeter;
  UInt8 rightMeter;
};
typedef LevelMeterInfo* LevelMeterInfoPtr;

#pragma pack(pop)

static_assert(sizeof(MatrixRecord) == 36, "matrix");
static_assert(sizeof(RGBColor) == 6, "colour");
static_assert(sizeof(ScrpSTElement) == 20, "text style");
static_assert(offsetof(TextDescription, defaultTextBox) == 30, "text description's box");
static_assert(offsetof(TextDescription, defaultFontName) == 58, "text description's font name");
static_assert(sizeof(MacRegion) == 10, "region header");
static_assert(sizeof(BitMap) == 14, "bit map");
static_assert(sizeof(MediaEQSpectrumBandsRecord) == 6, "equalizer bands");
static_assert(sizeof(LevelMeterInfo) == 4, "level meter information");

// Flags of AddClonedTrackToMovie.
enum : long {
  kQTCloneShareSamples = 1 << 0,
  kQTCloneDontCopyEdits = 1 << 1,
};

// The graphics modes of visual media.
enum : long {
  srcCopy = 0,
  ditherCopy = 64,
  graphicsModeStraightAlpha = 256,
};

enum : OSErr {
  pixmapTooDeepErr = -148,
};

#pragma pack(push, 2)
// How a time code handler shows its time code.
struct TCTextOptions {
  short txFont;
  short txFace;
  short txSize;
  short pad;
  RGBColor foreColor;
  RGBColor backColor;
};
typedef TCTextOptions* TCTextOptionsPtr;
#pragma pack(pop)
static_assert(sizeof(TCTextOptions) == 20, "time code text options");
