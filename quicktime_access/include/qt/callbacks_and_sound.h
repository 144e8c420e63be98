// QuickTime's time base callbacks and the Sound Manager's channels: their types, records
// and constants. Included by qt/types.h.
#pragma once

// Callbacks on a time base.
typedef struct OpaqueQTCallBack* QTCallBack;
typedef void (*QTCallBackUPP)(QTCallBack callBack, long refCon);

enum : short {
  callBackAtTime = 1,
  callBackAtRate = 2,
  callBackAtTimeJump = 3,
  callBackAtExtremes = 4,
  callBackAtTimeBaseDisposed = 5,
  callBackAtDeferredTask = 0x4000,
  callBackAtInterrupt = static_cast<short>(0x8000),
};

// When an at-rate callback is called: at any change of the rate, or when the new rate
// compares with the one it was given as these bits say.
enum : long {
  triggerRateChange = 0,
  triggerRateLT = 1 << 2,
  triggerRateGT = 1 << 3,
  triggerRateEqual = 1 << 4,
  triggerRateLTE = triggerRateLT | triggerRateEqual,
  triggerRateGTE = triggerRateGT | triggerRateEqual,
  triggerRateNotEqual = triggerRateGT | triggerRateEqual | triggerRateLT,
};

// Sound channels.
typedef struct OpaqueSndChannel* SndChannelPtr;
typedef void (*SndCallBackUPP)(SndChannelPtr channel, struct SndCommand* command);
typedef unsigned long UnsignedFixed;

#pragma pack(push, 2)

struct SndCommand {
  unsigned short cmd;
  short param1;
  long param2;
};

struct SMStatus {
  short smMaxCPULoad;
  short smNumChannels;
  short smCurCPULoad;
};

// An 80-bit IEEE extended number, as the Mac stores it: sign and exponent, then the
// mantissa with its integer bit, big-endian.
struct extended80 {
  unsigned char bytes[10];
};

// A sound header in the compressed format (encode cmpSH): any sample format by its code.
struct CmpSoundHeader {
  Ptr samplePtr;
  unsigned long numChannels;
  UnsignedFixed sampleRate;
  unsigned long loopStart;
  unsigned long loopEnd;
  UInt8 encode;
  UInt8 baseFrequency;
  unsigned long numFrames;
  extended80 AIFFSampleRate;
  Ptr markerChunk;
  OSType format;
  unsigned long futureUse2;
  void* stateVars;
  void* leftOverSamples;
  short compressionID;
  unsigned short packetSize;
  unsigned short snthID;
  unsigned short sampleSize;
  UInt8 sampleArea[1];
};

#pragma pack(pop)

static_assert(sizeof(SndCommand) == 8, "sound command");
static_assert(sizeof(SMStatus) == 6, "Sound Manager status");
static_assert(offsetof(CmpSoundHeader, numFrames) == 22 && offsetof(CmpSoundHeader, format) == 40 &&
                  offsetof(CmpSoundHeader, sampleSize) == 62,
              "compressed sound header");

// Synthesizers, channel initialisation and header encodings.
enum : short { sampledSynth = 5 };
enum : long {
  initMono = 0x80,
  initStereo = 0xC0,
};
enum : UInt8 {
  stdSH = 0x00,
  extSH = 0xFF,
  cmpSH = 0xFE,
};
enum : short {
  fixedCompression = -1,
  notCompressed = 0,
};

// Channel commands.
enum : unsigned short {
  nullCmd = 0,
  quietCmd = 3,
  flushCmd = 4,
  reInitCmd = 5,
  waitCmd = 10,
  pauseCmd = 11,
  resumeCmd = 12,
  callBackCmd = 13,
  availableCmd = 24,
  volumeCmd = 46,
  getVolumeCmd = 47,
  bufferCmd = 81,
};

// Sound Manager result codes.
enum : OSErr {
  notEnoughHardwareErr = -201,
  queueFull = -203,
  resProblem = -204,
  badChannel = -205,
  badFormat = -206,
  notEnoughBufferSpace = -207,
  badFileFormat = -208,
  channelBusy = -209,
  buffersTooSmall = -210,
  channelNotBusy = -211,
  noMoreRealTime = -212,
  siBadSoundInDevice = -221,
};
