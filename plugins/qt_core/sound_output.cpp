// QTSoundOutputKZV: a mono-initialised sampled-sound channel of the Sound Manager that
// plays blocks of samples from memoryblocks, with its volume, pausing and queue.
#include <cmath>

#include <rb/four_char_codes.h>

#include "qt_core.h"
#include "qt_core_quicktime.h"

namespace {

SoundOutputFields& FieldsOf(REALobject object) { return *ClassData<SoundOutputFields>(object, gSoundOutputClass); }

SndChannelPtr ChannelOf(const SoundOutputFields& fields) { return reinterpret_cast<SndChannelPtr>(fields.channel); }

// The channel a method needs; Lasterror is -1 until a command is sent.
SndChannelPtr NeededChannel(SoundOutputFields& fields) {
  fields.lastError = -1;
  return ChannelOf(fields);
}

// The sound headers of the objects' queued buffers, in QuickTime's memory, newest first:
// the channel reads each one when its sound comes to be played, so they are kept until the
// queue is dropped (Flush) or the object closes. A channel's queue holds 128 commands and
// plays one buffer besides: of more headers of one object than that, the oldest have been
// read, and go.
constexpr int kHeadersInUse = 128 + 1;

struct QueuedHeader {
  REALobject owner;
  QueuedHeader* next;
  CmpSoundHeader header;
};
QueuedHeader* gQueuedHeaders = nullptr;

// Those of the owner's headers after the first `keep` of them go.
void DropHeaders(REALobject owner, int keep = 0) {
  QueuedHeader** link = &gQueuedHeaders;
  while (*link != nullptr) {
    QueuedHeader* queued = *link;
    if (queued->owner == owner && keep-- <= 0) {
      *link = queued->next;
      DisposePtr(reinterpret_cast<Ptr>(queued));
    } else {
      link = &queued->next;
    }
  }
}

struct PlayRate {
  int32_t atLeast;
  UnsignedFixed fixed;
  double value;
};

// The first row whose threshold the requested rate reaches; the last one takes the rest.
constexpr PlayRate kPlayRates[] = {
    {48000, 0xBB800000, 48000.0},        {44000, 0xAC440000, 44100.0}, {32000, 0x7D000000, 32000.0},
    {22254, 0x56EE8BA3, 22254.54545},    {22050, 0x56220000, 22050.0}, {16000, 0x3E800000, 16000.0},
    {11127, 0x2B7745D1, 11127.27273},    {11025, 0x2B110000, 11025.0}, {INT32_MIN, 0x1F400000, 8000.0},
};

const PlayRate& PlayRateOf(int32_t requested) {
  for (const PlayRate& row : kPlayRates) {
    if (requested >= row.atLeast) return row;
  }
  return kPlayRates[sizeof kPlayRates / sizeof kPlayRates[0] - 1];
}

unsigned BitsPerSample(OSType format) {
  switch (format) {
    case FOUR_CHAR_CODE("fl64"):
      return 64;
    case FOUR_CHAR_CODE("raw "):
      return 8;
    case FOUR_CHAR_CODE("sowt"):
    case FOUR_CHAR_CODE("twos"):
      return 16;
    default:
      return 32;
  }
}

// A positive finite number in the Mac's 80-bit extended format.
extended80 Extended80(double value) {
  extended80 out{};
  if (!(value > 0) || std::isinf(value)) return out;
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent, 0.5 <= fraction < 1
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  const unsigned biased = static_cast<unsigned>(exponent - 1 + 16383);
  out.bytes[0] = static_cast<unsigned char>(biased >> 8);
  out.bytes[1] = static_cast<unsigned char>(biased);
  for (int i = 0; i < 8; ++i) out.bytes[2 + i] = static_cast<unsigned char>(mantissa >> (56 - 8 * i));
  return out;
}

OSErr Immediate(SndChannelPtr channel, unsigned short command, short param1, long param2) {
  const SndCommand record{command, param1, param2};
  return SndDoImmediate(channel, &record);
}

void SendImmediate(REALobject object, unsigned short command) {
  SoundOutputFields& fields = FieldsOf(object);
  const SndChannelPtr channel = NeededChannel(fields);
  if (channel != nullptr) fields.lastError = Immediate(channel, command, 0, 0);
}

}  // namespace

void SoundOutputConstructor(REALobject object) {
  SoundOutputFields& fields = FieldsOf(object);
  fields.channelCount = 1;
  fields.sampleRate = 44100;
  fields.lastError = -1;
  fields.format = StringFromOSType(FOUR_CHAR_CODE("fl32"));
  if (QuickTimeReadyFlag() == 0) return;
  SMStatus status{};
  SndManagerStatus(sizeof status, &status);
  SndChannelPtr channel = nullptr;
  fields.lastError = SndNewChannel(&channel, sampledSynth, initMono, nullptr);
  if (fields.lastError == noErr && channel != nullptr) {
    fields.channel = reinterpret_cast<uint32_t>(channel);
    fields.ownsChannel = true;
  }
}

void SoundOutputClose(REALobject object) {
  SoundOutputFields& fields = FieldsOf(object);
  if (fields.format != nullptr) REALUnlockString(fields.format);
  fields.format = nullptr;
  if (fields.channel != 0 && fields.ownsChannel) SndDisposeChannel(ChannelOf(fields), true);
  fields.channel = 0;
  DropHeaders(object);
}

REALstring SoundFormatConstant(REALobject, int32_t code) { return StringFromOSType(static_cast<uint32_t>(code)); }

void SoundSetVolume(REALobject object, int32_t left, int32_t right) {
  SoundOutputFields& fields = FieldsOf(object);
  const SndChannelPtr channel = NeededChannel(fields);
  if (channel == nullptr) return;
  const uint32_t volume = static_cast<uint32_t>(right) << 16 | (static_cast<uint32_t>(left) & 0xFFFF);
  fields.lastError = Immediate(channel, volumeCmd, 0, static_cast<long>(volume));
}

void SoundGetVolume(REALobject object, int32_t* left, int32_t* right) {
  *left = -1;
  *right = -1;
  SoundOutputFields& fields = FieldsOf(object);
  const SndChannelPtr channel = NeededChannel(fields);
  if (channel == nullptr) return;
  uint32_t volume = 0;
  fields.lastError = Immediate(channel, getVolumeCmd, 0, reinterpret_cast<long>(&volume));
  if (fields.lastError != noErr) return;
  *left = static_cast<int32_t>(volume & 0xFFFF);
  *right = static_cast<int32_t>(volume >> 16);
}

// In half-milliseconds, the low 16 bits of them.
void SoundWait(REALobject object, double seconds) {
  SoundOutputFields& fields = FieldsOf(object);
  const SndChannelPtr channel = NeededChannel(fields);
  if (channel == nullptr) return;
  fields.lastError = Immediate(channel, waitCmd, static_cast<short>(TruncatedToInt32(seconds * 2000)), 0);
}

void SoundPause(REALobject object) { SendImmediate(object, pauseCmd); }
void SoundResume(REALobject object) { SendImmediate(object, resumeCmd); }

// The sound that plays stops; what is queued plays on.
void SoundQuiet(REALobject object) { SendImmediate(object, quietCmd); }

// The queue is dropped, and with it the headers of its buffers.
void SoundFlush(REALobject object) {
  SendImmediate(object, flushCmd);
  if (FieldsOf(object).lastError == noErr) DropHeaders(object);
}

namespace {

// No frames can be counted without channels, nor from a negative size, and none played
// without the memoryblock's data: such a buffer is not queued. A size past the
// memoryblock's end is cut at its end.
void QueueBuffer(REALobject object, REALmemoryBlock buffer, int32_t size) {
  SoundOutputFields& fields = FieldsOf(object);
  const SndChannelPtr channel = NeededChannel(fields);
  if (channel == nullptr || buffer == nullptr || fields.channelCount <= 0 || size < 0) return;
  void* const samples = memoryBlockGetPtr(buffer);
  if (samples == nullptr) return;
  const int32_t blockSize = memoryBlockGetSize(buffer);
  if (blockSize >= 0 && size > blockSize) size = blockSize;
  const OSType format = OSTypeFromString(fields.format);
  const unsigned bits = BitsPerSample(format);
  const PlayRate& rate = PlayRateOf(fields.sampleRate);

  auto* queued = reinterpret_cast<QueuedHeader*>(NewPtrClear(sizeof(QueuedHeader)));
  if (queued == nullptr) {
    const OSErr error = MemError();
    fields.lastError = error != noErr ? error : static_cast<OSErr>(memFullErr);
    return;
  }
  CmpSoundHeader& header = queued->header;
  header.samplePtr = static_cast<Ptr>(samples);
  header.numChannels = static_cast<unsigned long>(fields.channelCount);
  header.sampleRate = rate.fixed;
  header.encode = cmpSH;
  header.baseFrequency = 127;
  header.numFrames = static_cast<unsigned long>(size) / (bits / 8) / static_cast<unsigned long>(fields.channelCount);
  header.AIFFSampleRate = Extended80(rate.value);
  header.format = format;
  header.compressionID = fixedCompression;
  header.packetSize = 0;
  header.sampleSize = static_cast<unsigned short>(bits);

  const SndCommand command{bufferCmd, 0, reinterpret_cast<long>(&header)};
  fields.lastError = SndDoCommand(channel, &command, false);
  if (fields.lastError != noErr) {
    DisposePtr(reinterpret_cast<Ptr>(queued));
    return;
  }
  queued->owner = object;
  queued->next = gQueuedHeaders;
  gQueuedHeaders = queued;
  DropHeaders(object, kHeadersInUse);
}

}  // namespace

void SoundPlay(REALobject object, REALmemoryBlock buffer, int32_t size) { QueueBuffer(object, buffer, size); }
