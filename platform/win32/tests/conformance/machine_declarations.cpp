// The declarations of disk space, the time zone, standard handles, the mixer, the keyboard,
// the double-click time and the stock system font, with Windows' values and layouts.
// Built against our headers and against mingw-w64's, a difference between the two shows
// here.
#include <windows.h>
#include <mmsystem.h>  // after <windows.h>, as Windows' own header needs

#include <cstddef>
#include <type_traits>

#include "conformance.h"

namespace {

// Compares macros, structure layouts and function types with numbers and types written out here.
// Macros are checked when the test runs, through a table of name, value and expected value.
// Layouts and signatures are checked by static_assert, so a mismatch there stops the build before
// any test can run. No function named here is called; only its declared type is looked at.
struct Constant {
  const char* name;
  unsigned long long value;
  unsigned long long windows;
};

// #name keeps the macro's spelling for the failure message. The value is widened to 64 bits, so
// signedness matters: STD_INPUT_HANDLE as an unsigned 32-bit -10 gives 0xFFFFFFF6, while a plain
// int -10 would give 0xFFFFFFFFFFFFFFF6 and fail.
#define CONSTANT(name, windows) \
  Constant { #name, static_cast<unsigned long long>(name), windows }

TEST(MachineDeclarations, ConstantsHaveWindowsValues) {
  const Constant constants[] = {
      CONSTANT(TIME_ZONE_ID_INVALID, 0xFFFFFFFF),
      CONSTANT(TIME_ZONE_ID_UNKNOWN, 0),
      CONSTANT(TIME_ZONE_ID_STANDARD, 1),
      CONSTANT(TIME_ZONE_ID_DAYLIGHT, 2),
      CONSTANT(STD_INPUT_HANDLE, 0xFFFFFFF6),
      CONSTANT(STD_OUTPUT_HANDLE, 0xFFFFFFF5),
      CONSTANT(STD_ERROR_HANDLE, 0xFFFFFFF4),
      CONSTANT(MMSYSERR_NOERROR, 0),
      CONSTANT(MMSYSERR_ERROR, 1),
      CONSTANT(MMSYSERR_BADDEVICEID, 2),
      CONSTANT(MMSYSERR_INVALHANDLE, 5),
      CONSTANT(MMSYSERR_NODRIVER, 6),
      CONSTANT(MMSYSERR_NOMEM, 7),
      CONSTANT(MMSYSERR_INVALFLAG, 10),
      CONSTANT(MMSYSERR_INVALPARAM, 11),
      CONSTANT(MIXERR_INVALLINE, 1024),
      CONSTANT(MIXERR_INVALCONTROL, 1025),
      CONSTANT(MIXERR_INVALVALUE, 1026),
      CONSTANT(MIXER_OBJECTF_MIXER, 0),
      CONSTANT(MIXER_OBJECTF_HMIXER, 0x80000000),
      CONSTANT(MIXER_GETLINEINFOF_DESTINATION, 0),
      CONSTANT(MIXER_GETLINEINFOF_LINEID, 2),
      CONSTANT(MIXER_GETLINEINFOF_COMPONENTTYPE, 3),
      CONSTANT(MIXER_GETLINECONTROLSF_ALL, 0),
      CONSTANT(MIXER_GETLINECONTROLSF_ONEBYID, 1),
      CONSTANT(MIXER_GETLINECONTROLSF_ONEBYTYPE, 2),
      CONSTANT(MIXER_GETCONTROLDETAILSF_VALUE, 0),
      CONSTANT(MIXER_SETCONTROLDETAILSF_VALUE, 0),
      CONSTANT(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 4),
      CONSTANT(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 7),
      CONSTANT(MIXERLINE_LINEF_ACTIVE, 1),
      CONSTANT(MIXERLINE_LINEF_SOURCE, 0x80000000),
      CONSTANT(MIXERCONTROL_CONTROLTYPE_VOLUME, 0x50030001),
      CONSTANT(MIXERCONTROL_CONTROLTYPE_MUTE, 0x20010002),
      CONSTANT(MIXERCONTROL_CONTROLF_UNIFORM, 1),
      CONSTANT(KL_NAMELENGTH, 9),
      CONSTANT(MAPVK_VK_TO_CHAR, 2),
      CONSTANT(VK_CANCEL, 0x03),
      CONSTANT(VK_BACK, 0x08),
      CONSTANT(VK_TAB, 0x09),
      CONSTANT(VK_RETURN, 0x0D),
      CONSTANT(VK_SHIFT, 0x10),
      CONSTANT(VK_ESCAPE, 0x1B),
      CONSTANT(VK_SPACE, 0x20),
      CONSTANT(VK_NUMPAD0, 0x60),
      CONSTANT(VK_MULTIPLY, 0x6A),
      CONSTANT(VK_DIVIDE, 0x6F),
      CONSTANT(VK_F1, 0x70),
      CONSTANT(VK_OEM_1, 0xBA),
      CONSTANT(VK_OEM_7, 0xDE),
      CONSTANT(VK_OEM_102, 0xE2),
      CONSTANT(SYSTEM_FONT, 13),
      CONSTANT(LF_FACESIZE, 32),
      CONSTANT(FW_BOLD, 700),
      CONSTANT(ANSI_CHARSET, 0),
      CONSTANT(VARIABLE_PITCH, 2),
      CONSTANT(FF_SWISS, 0x20),
  };
  // EXPECT_EQ lets the loop go on, so one run names every constant that differs.
  for (const Constant& c : constants) EXPECT_EQ(c.value, c.windows) << c.name;
}

// The high half lies at offset 4, after the low one, so that QuadPart reads as one little-endian
// number.
static_assert(sizeof(ULARGE_INTEGER) == 8 && offsetof(ULARGE_INTEGER, u.HighPart) == 4);
// Eight 16-bit fields: wDay is the fourth, at 3 * 2 = 6, and wMinute the sixth, at 10.
static_assert(sizeof(SYSTEMTIME) == 16 && offsetof(SYSTEMTIME, wDay) == 6 && offsetof(SYSTEMTIME, wMinute) == 10);
// The names are 32 characters of 2 bytes: 4 for Bias + 64 = 68. A 4-byte wchar_t would move
// StandardDate to 132.
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172 && offsetof(TIME_ZONE_INFORMATION, StandardDate) == 68);
// The sums go on from there: 68 + 16 = 84, + 4 = 88, + 64 = 152, + 16 = 168, + 4 = 172.
static_assert(offsetof(TIME_ZONE_INFORMATION, StandardBias) == 84 && offsetof(TIME_ZONE_INFORMATION, DaylightName) == 88);
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightDate) == 152 && offsetof(TIME_ZONE_INFORMATION, DaylightBias) == 168);
// These offsets need a 4-byte DWORD_PTR, since dwUser lies between dwLineID and cControls. The
// asserts therefore hold for a 32-bit target.
static_assert(sizeof(MIXERLINEA) == 168 && offsetof(MIXERLINEA, dwLineID) == 12 && offsetof(MIXERLINEA, cControls) == 36);
static_assert(offsetof(MIXERLINEA, szName) == 56 && offsetof(MIXERLINEA, Target.szPname) == 136);
// Five 4-byte fields and a 16-byte short name put szName at 36; its 64 bytes end at 100, where
// Bounds starts.
static_assert(sizeof(MIXERCONTROLA) == 148 && offsetof(MIXERCONTROLA, szName) == 36);
static_assert(offsetof(MIXERCONTROLA, Bounds) == 100 && offsetof(MIXERCONTROLA, Metrics) == 124);
// Five 4-byte fields come before the pointer, which makes 20, and a 4-byte pointer ends the
// structure at 24.
static_assert(sizeof(MIXERLINECONTROLSA) == 24 && offsetof(MIXERLINECONTROLSA, pamxctrl) == 20);
static_assert(sizeof(MIXERCONTROLDETAILS) == 24 && offsetof(MIXERCONTROLDETAILS, paDetails) == 20);
static_assert(sizeof(MIXERCONTROLDETAILS_UNSIGNED) == 4 && sizeof(MIXERCONTROLDETAILS_BOOLEAN) == 4);
// lfWeight follows four LONGs. The face name follows five LONGs and eight single bytes, 20 + 8 =
// 28, and its 32 bytes end at 60.
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfWeight) == 16 && offsetof(LOGFONTA, lfFaceName) == 28);
// is_same tells unsigned int from unsigned long, though both are 32 bits wide on Windows.
static_assert(std::is_same_v<MMRESULT, UINT>);

// The comparison is exact: return type, parameters and, on 32-bit x86, the calling convention must
// all match. A type of the same size but another name for a different type fails.
#define SIGNATURE(function, type) \
  static_assert(std::is_same_v<decltype(&function), type>, #function " is declared as Windows declares it")
SIGNATURE(GetDiskFreeSpaceExA, BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER));
SIGNATURE(GetTimeZoneInformation, DWORD(WINAPI*)(LPTIME_ZONE_INFORMATION));
SIGNATURE(GetStdHandle, HANDLE(WINAPI*)(DWORD));
SIGNATURE(SetStdHandle, BOOL(WINAPI*)(DWORD, HANDLE));
SIGNATURE(mixerGetNumDevs, UINT(WINAPI*)());
SIGNATURE(mixerOpen, MMRESULT(WINAPI*)(LPHMIXER, UINT, DWORD_PTR, DWORD_PTR, DWORD));
SIGNATURE(mixerClose, MMRESULT(WINAPI*)(HMIXER));
SIGNATURE(mixerGetLineInfoA, MMRESULT(WINAPI*)(HMIXEROBJ, LPMIXERLINEA, DWORD));
SIGNATURE(mixerGetLineControlsA, MMRESULT(WINAPI*)(HMIXEROBJ, LPMIXERLINECONTROLSA, DWORD));
SIGNATURE(mixerGetControlDetailsA, MMRESULT(WINAPI*)(HMIXEROBJ, LPMIXERCONTROLDETAILS, DWORD));
SIGNATURE(mixerSetControlDetails, MMRESULT(WINAPI*)(HMIXEROBJ, LPMIXERCONTROLDETAILS, DWORD));
SIGNATURE(GetKeyboardLayout, HKL(WINAPI*)(DWORD));
SIGNATURE(GetKeyboardLayoutNameA, BOOL(WINAPI*)(LPSTR));
SIGNATURE(VkKeyScanA, SHORT(WINAPI*)(CHAR));
SIGNATURE(MapVirtualKeyA, UINT(WINAPI*)(UINT, UINT));
SIGNATURE(GetAsyncKeyState, SHORT(WINAPI*)(int));
SIGNATURE(GetDoubleClickTime, UINT(WINAPI*)());
SIGNATURE(SetDoubleClickTime, BOOL(WINAPI*)(UINT));
SIGNATURE(GetStockObject, HGDIOBJ(WINAPI*)(int));
SIGNATURE(GetObjectA, int(WINAPI*)(HANDLE, int, LPVOID));

}  // namespace
