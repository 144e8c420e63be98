// KZVResPlugin: DisplayKZV (one object per display, with its mode table and gamma state)
// and ResolutionKZV (one display mode), and the native objects behind them.
#pragma once

#include <windows.h>

#include <rb/plugin.h>

#include <cstddef>
#include <cstdint>

#include "gamma.h"
#include "host_backed.h"

// One display mode, as the system's display-mode record. The system is handed the form
// that ends before the panning fields (dmSize 148), and reads and writes no further.
typedef DEVMODEA ModeRecord;
constexpr WORD kModeRecordSize = offsetof(DEVMODEA, dmPanningWidth);
static_assert(kModeRecordSize == 148, "the 148-byte display-mode record");

// The displays there are: the primary one.
constexpr int32_t kDisplayCount = 1;

class DisplayDevice;
class ResolutionRecord;

struct DisplayFields {
  int32_t displayNumber;   // 0
  int32_t left;            // 4
  int32_t top;             // 8
  int32_t width;           // 12
  int32_t height;          // 16
  int32_t depth;           // 20
  int32_t refresh;         // 24
  int32_t gammaIntensity;  // 28
  int32_t gammaColor;      // 32
  uint32_t valid;          // 36: 1 once linked to a device
  DisplayDevice* device;   // 40
};
static_assert(sizeof(DisplayFields) == 44, "DisplayKZV instance data");
static_assert(offsetof(DisplayFields, gammaColor) == 32, "GammaColor is read by the host");

struct ResolutionFields {
  int32_t displayNumber;     // 0
  int32_t resolutionNumber;  // 4
  int32_t left;              // 8
  int32_t top;               // 12
  int32_t width;             // 16
  int32_t height;            // 20
  int32_t depth;             // 24
  int32_t refresh;           // 28
  uint32_t valid;            // 32: 1 once filled
  ResolutionRecord* record;  // 36
  RBBoolean isSafe;          // 40
  DisplayDevice* device;     // 44
};
static_assert(sizeof(ResolutionFields) == 48, "ResolutionKZV instance data");
static_assert(offsetof(ResolutionFields, isSafe) == 40, "IsSafe is read by the host");
static_assert(offsetof(ResolutionFields, device) == 44, "ResolutionKZV layout");

extern REALclassDefinition gDisplayClass;
extern REALclassDefinition gResolutionClass;

inline DisplayFields* DisplayData(REALobject object) { return ClassData<DisplayFields>(object, gDisplayClass); }
inline ResolutionFields* ResolutionData(REALobject object) {
  return ClassData<ResolutionFields>(object, gResolutionClass);
}

// The native object behind one DisplayKZV. Selections answer 0 and hand back the chosen
// record and its index, or answer -1 when no mode qualifies.
class DisplayDevice : public HostBacked {
 public:
  // A device for display `number` with its host object, or null when either cannot be made.
  static DisplayDevice* Create(int16_t number);

  DisplayDevice();
  ~DisplayDevice() override;  // fades a dimmed screen back, frees the mode table

  virtual void Update();
  virtual int32_t ModeCount();
  virtual int32_t ModeCountOfDepth(int32_t depth);
  virtual bool ReadNativeGamma(float* ramp);
  virtual void WriteNativeGamma(const float* ramp);
  virtual int32_t CopyMode(int16_t index, ModeRecord* mode, int16_t* chosen);
  virtual int32_t CopyCurrentMode(ModeRecord* mode, int16_t* chosen);
  virtual int32_t BestModeForSizeAndDepth(int32_t width, int32_t height, int32_t depth, bool safe,
                                          ModeRecord* mode, int16_t* chosen);
  virtual int32_t BestModeForSize(int32_t width, int32_t height, bool safe, ModeRecord* mode, int16_t* chosen);
  virtual int32_t LargestModeForDepth(int32_t depth, bool safe, ModeRecord* mode, int16_t* chosen);
  virtual int32_t LargestMode(bool safe, ModeRecord* mode, int16_t* chosen);
  virtual void ReadCurrentMode(ModeRecord* mode);
  // Takes the display to be in the mode the system reports, away from the registry mode,
  // and updates the fields: after a switch that left the display in a mode nobody chose.
  void TakeSystemMode();
  virtual void SetGamma(double level, int32_t color);
  virtual void FadeGammaTo(double level, int32_t color, double seconds);

  ModeRecord* modes;  // every mode enumerated at creation, in enumeration order
  int16_t modeCount;
  ModeRecord current;  // the mode last switched to, or read from the system
  int16_t currentIndex;
  bool atDefault;  // taken to be in the system's own (registry) mode
  Gamma gamma;
  int16_t displayNumber;

 private:
  bool EnumerateModes();
};

// The native object behind one ResolutionKZV. It keeps its display's host object alive.
class ResolutionRecord : public HostBacked {
 public:
  // A ResolutionKZV for `mode` (index -1: the system's current mode), or nil.
  static REALobject Make(DisplayDevice* device, const ModeRecord& mode, int16_t index);

  ResolutionRecord(DisplayDevice* device, const ModeRecord& mode, int16_t index);
  ~ResolutionRecord() override;  // lets go of the display

  virtual void Fill();
  virtual bool Switch();

  ModeRecord mode;
  bool isSafe;
  DisplayDevice* device;
  int16_t index;
};


// The DisplayKZV host object of each display number while its device lives.
extern REALobject gDisplays[kDisplayCount];
