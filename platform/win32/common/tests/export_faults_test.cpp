// Every export of the substitute with memory running out: each call answers as it does
// (success or its failure value) and no exception leaves it. A call runs with every
// allocation of the substitute failing, once in a warm process and once in a fresh one
// where it is the function's first call after what it acts on was made. Every exported
// function must have its case here.
#include <sys/wait.h>
#include <unistd.h>

#include <allocation_faults.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <commctrl.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>
#include <winsock.h>
#include <winver.h>
#include <win32_test_control.h>

#include "test_support.h"

namespace {

// What the calls act on, made before memory runs out: a call allocates nothing itself, so
// that every allocation that fails is the substitute's.
struct World {
  kzv::TempTree temp;
  std::string folder = temp.path();
  std::string file = temp / "data.bin";
  std::u16string wideFile{file.begin(), file.end()};
  std::string pattern = temp.path() + "/*";
  HANDLE handle = INVALID_HANDLE_VALUE;
  HANDLE search = INVALID_HANDLE_VALUE;
  HGLOBAL block = nullptr;
  HWND window = nullptr;
  HMENU menu = nullptr;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;
  HFONT font = nullptr;
  HMIXER mixer = nullptr;
  HWAVEOUT waveOutput = nullptr;
  WAVEFORMATEX waveFormat{WAVE_FORMAT_PCM, 1, 8000, 16000, 2, 16, 0};
  char samples[64] = {};
  WAVEHDR waveBlock{samples, sizeof samples, 0, 0, 0, 0, nullptr, 0};
  HKEY key = nullptr;
  std::vector<char> version;
  std::vector<char> versionCopy;

  World() {
    writeFile(file, "0123456789");
    handle = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    WIN32_FIND_DATAA data;
    search = FindFirstFileA(pattern.c_str(), &data);
    block = GlobalAlloc(GMEM_MOVEABLE, 16);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "KzvExportFaults";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "KzvExportFaults", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
    menu = CreateMenu();
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    ICONINFO info{TRUE, 0, 0, CreateBitmap(4, 4, 1, 1, nullptr), CreateBitmap(4, 4, 1, 32, nullptr)};
    icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    LOGFONTA description{};
    font = CreateFontIndirectA(&description);
    mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER);
    waveOutOpen(&waveOutput, 0, &waveFormat, 0, 0, CALLBACK_NULL);
    waveOutPause(waveOutput);
    RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key);
    char path[MAX_PATH];
    GetModuleFileNameOfSubstitute(path);
    version.resize(GetFileVersionInfoSizeA(path, nullptr) + 1);
    GetFileVersionInfoA(path, 0, static_cast<DWORD>(version.size()), version.data());
    versionCopy.resize(version.size());
    WSADATA sockets;
    WSAStartup(MAKEWORD(1, 1), &sockets);
  }
  ~World() {
    WSACleanup();
    RegCloseKey(key);
    mixerClose(mixer);
    waveOutReset(waveOutput);
    waveOutUnprepareHeader(waveOutput, &waveBlock, sizeof waveBlock);
    waveOutClose(waveOutput);
    DeleteObject(font);
    DestroyIcon(icon);
    DeleteDC(dc);
    DeleteObject(bitmap);
    DestroyMenu(menu);
    DestroyWindow(window);
    UnregisterClassA("KzvExportFaults", nullptr);
    GlobalFree(block);
    FindClose(search);
    CloseHandle(handle);
  }

  static void GetModuleFileNameOfSubstitute(char (&path)[MAX_PATH]) {
    std::strncpy(path, KZV_VERSIONED_MODULE, MAX_PATH - 1);
    path[MAX_PATH - 1] = '\0';
  }
};

struct Case {
  const char* name;
  std::function<void(World&)> call;
};

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<Case> Cases() {
  return {
      {"AddFontResourceExA", [](World&) { AddFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr); }},
      {"CallWindowProcA", [](World& w) { CallWindowProcA(Procedure, w.window, WM_NULL, 0, 0); }},
      {"ChangeDisplaySettingsA", [](World&) { ChangeDisplaySettingsA(nullptr, 0); }},
      {"CloseHandle", [](World&) { CloseHandle(nullptr); }},
      {"CreateBitmap", [](World&) { DeleteObject(CreateBitmap(2, 2, 1, 32, nullptr)); }},
      {"CreateCompatibleDC", [](World&) { DeleteDC(CreateCompatibleDC(nullptr)); }},
      {"CreateDIBSection",
       [](World& w) {
         BITMAPINFO info{};
         info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         void* bits = nullptr;
         DeleteObject(CreateDIBSection(w.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
       }},
      {"CreateFileA",
       [](World& w) {
         HANDLE h = CreateFileA(w.file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
         if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
       }},
      {"CreateFileW",
       [](World& w) {
         HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(w.wideFile.c_str()), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
         if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
       }},
      {"CreateFontIndirectA",
       [](World&) {
         LOGFONTA description{};
         DeleteObject(CreateFontIndirectA(&description));
       }},
      {"CreateIconIndirect",
       [](World&) {
         HBITMAP mask = CreateBitmap(2, 2, 1, 1, nullptr);
         ICONINFO info{TRUE, 0, 0, mask, nullptr};
         DestroyIcon(CreateIconIndirect(&info));
         DeleteObject(mask);
       }},
      {"CreateMenu", [](World&) { DestroyMenu(CreateMenu()); }},
      {"CreateWindowExA",
       [](World&) {
         DestroyWindow(CreateWindowExA(0, "KzvExportFaults", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
       }},
      {"DefWindowProcA", [](World& w) { DefWindowProcA(w.window, WM_NULL, 0, 0); }},
      {"DeleteDC", [](World&) { DeleteDC(nullptr); }},
      {"DeleteObject", [](World&) { DeleteObject(nullptr); }},
      {"DestroyIcon", [](World&) { DestroyIcon(nullptr); }},
      {"DestroyMenu", [](World&) { DestroyMenu(nullptr); }},
      {"DestroyWindow", [](World&) { DestroyWindow(nullptr); }},
      {"DrawIcon", [](World& w) { DrawIcon(w.dc, 0, 0, w.icon); }},
      {"DrawIconEx", [](World& w) { DrawIconEx(w.dc, 0, 0, w.icon, 4, 4, 0, nullptr, DI_NORMAL); }},
      {"EnableWindow", [](World& w) { EnableWindow(w.window, TRUE); }},
      {"EnumDisplaySettingsA",
       [](World&) {
         DEVMODEA mode{};
         mode.dmSize = sizeof mode;
         EnumDisplaySettingsA(nullptr, 0, &mode);
       }},
      {"ExtTextOutA", [](World& w) { ExtTextOutA(w.dc, 0, 0, 0, nullptr, "ab", 2, nullptr); }},
      {"ExtractIconA", [](World& w) { ExtractIconA(nullptr, w.file.c_str(), 0); }},
      {"FindClose", [](World&) { FindClose(nullptr); }},
      {"FindFirstFileA",
       [](World& w) {
         WIN32_FIND_DATAA data;
         HANDLE h = FindFirstFileA(w.pattern.c_str(), &data);
         if (h != INVALID_HANDLE_VALUE) FindClose(h);
       }},
      {"FindNextFileA",
       [](World& w) {
         WIN32_FIND_DATAA data;
         FindNextFileA(w.search, &data);
       }},
      {"FreeLibrary", [](World&) { FreeLibrary(nullptr); }},
      {"GdiFlush", [](World&) { GdiFlush(); }},
      {"GetAsyncKeyState", [](World&) { GetAsyncKeyState('A'); }},
      {"GetClientRect",
       [](World& w) {
         RECT r;
         GetClientRect(w.window, &r);
       }},
      {"GetCompressedFileSizeA", [](World& w) { GetCompressedFileSizeA(w.file.c_str(), nullptr); }},
      {"GetDC", [](World& w) { ReleaseDC(w.window, GetDC(w.window)); }},
      {"GetDesktopWindow", [](World&) { GetDesktopWindow(); }},
      {"GetDeviceCaps", [](World& w) { GetDeviceCaps(w.dc, BITSPIXEL); }},
      {"GetDeviceGammaRamp",
       [](World&) {
         WORD ramp[3][256];
         HDC screen = GetDC(nullptr);
         GetDeviceGammaRamp(screen, ramp);
         ReleaseDC(nullptr, screen);
       }},
      {"GetDiskFreeSpaceExA",
       [](World& w) {
         ULARGE_INTEGER available;
         GetDiskFreeSpaceExA(w.folder.c_str(), &available, nullptr, nullptr);
       }},
      {"GetDoubleClickTime", [](World&) { GetDoubleClickTime(); }},
      {"GetFileAttributesA", [](World& w) { GetFileAttributesA(w.file.c_str()); }},
      {"GetFileSize", [](World& w) { GetFileSize(w.handle, nullptr); }},
      {"GetFileVersionInfoA",
       [](World& w) {
         char path[MAX_PATH];
         World::GetModuleFileNameOfSubstitute(path);
         GetFileVersionInfoA(path, 0, static_cast<DWORD>(w.versionCopy.size()), w.versionCopy.data());
       }},
      {"GetFileVersionInfoSizeA",
       [](World&) {
         char path[MAX_PATH];
         World::GetModuleFileNameOfSubstitute(path);
         GetFileVersionInfoSizeA(path, nullptr);
       }},
      {"GetFocus", [](World&) { GetFocus(); }},
      {"GetIconInfo",
       [](World& w) {
         ICONINFO info{};
         if (GetIconInfo(w.icon, &info)) {
           DeleteObject(info.hbmMask);
           DeleteObject(info.hbmColor);
         }
       }},
      {"GetKeyboardLayout", [](World&) { GetKeyboardLayout(0); }},
      {"GetKeyboardLayoutNameA",
       [](World&) {
         char name[KL_NAMELENGTH];
         GetKeyboardLayoutNameA(name);
       }},
      {"GetLastError", [](World&) { GetLastError(); }},
      {"GetLocalTime",
       [](World&) {
         SYSTEMTIME now;
         GetLocalTime(&now);
       }},
      {"GetLocaleInfoA",
       [](World&) {
         char separator[8];
         GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, sizeof separator);
       }},
      {"GetMenu", [](World& w) { GetMenu(w.window); }},
      {"GetModuleHandleA", [](World&) { GetModuleHandleA("KERNEL32"); }},
      {"GetObjectA",
       [](World& w) {
         BITMAP description;
         GetObjectA(w.bitmap, sizeof description, &description);
       }},
      {"GetProcAddress", [](World&) { GetProcAddress(GetModuleHandleA("KERNEL32"), "GetCompressedFileSizeA"); }},
      {"GetStdHandle", [](World&) { GetStdHandle(STD_OUTPUT_HANDLE); }},
      {"GetStockObject", [](World&) { GetStockObject(SYSTEM_FONT); }},
      {"GetSystemDirectoryA",
       [](World&) {
         char path[MAX_PATH];
         GetSystemDirectoryA(path, MAX_PATH);
       }},
      {"GetTextExtentPoint32A",
       [](World& w) {
         SIZE size;
         GetTextExtentPoint32A(w.dc, "ab", 2, &size);
       }},
      {"GetTickCount", [](World&) { GetTickCount(); }},
      {"GetTimeZoneInformation",
       [](World&) {
         TIME_ZONE_INFORMATION zone;
         GetTimeZoneInformation(&zone);
       }},
      {"GetVersion", [](World&) { GetVersion(); }},
      {"GetWindowLongA", [](World& w) { GetWindowLongA(w.window, GWL_STYLE); }},
      {"GetWindowLongW", [](World& w) { GetWindowLongW(w.window, GWL_STYLE); }},
      {"GetWindowRect",
       [](World& w) {
         RECT r;
         GetWindowRect(w.window, &r);
       }},
      {"GetWindowsDirectoryA",
       [](World&) {
         char path[MAX_PATH];
         GetWindowsDirectoryA(path, MAX_PATH);
       }},
      {"GlobalAlloc", [](World&) { GlobalFree(GlobalAlloc(GMEM_MOVEABLE, 8)); }},
      {"GlobalFree", [](World&) { GlobalFree(nullptr); }},
      {"GlobalLock",
       [](World& w) {
         if (GlobalLock(w.block) != nullptr) GlobalUnlock(w.block);
       }},
      {"GlobalReAlloc", [](World& w) { GlobalReAlloc(w.block, 32, GMEM_MOVEABLE); }},
      {"GlobalSize", [](World& w) { GlobalSize(w.block); }},
      {"GlobalUnlock", [](World&) { GlobalUnlock(nullptr); }},
      {"InitCommonControlsEx",
       [](World&) {
         INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
         InitCommonControlsEx(&controls);
       }},
      {"IsIconic", [](World& w) { IsIconic(w.window); }},
      {"IsMenu", [](World& w) { IsMenu(w.menu); }},
      {"IsWindow", [](World& w) { IsWindow(w.window); }},
      {"IsWindowEnabled", [](World& w) { IsWindowEnabled(w.window); }},
      {"IsWindowVisible", [](World& w) { IsWindowVisible(w.window); }},
      {"IsZoomed", [](World& w) { IsZoomed(w.window); }},
      {"LoadLibraryA", [](World&) { FreeLibrary(LoadLibraryA("SHELL32")); }},
      {"MapVirtualKeyA", [](World&) { MapVirtualKeyA('A', MAPVK_VK_TO_CHAR); }},
      {"MessageBoxA", [](World& w) { MessageBoxA(w.window, "text", "caption", MB_OKCANCEL); }},
      {"MulDiv", [](World&) { MulDiv(7, 3, 2); }},
      {"ReadFile",
       [](World& w) {
         char bytes[4];
         DWORD read = 0;
         SetFilePointer(w.handle, 0, nullptr, FILE_BEGIN);
         ReadFile(w.handle, bytes, sizeof bytes, &read, nullptr);
       }},
      {"RegCloseKey", [](World&) { RegCloseKey(nullptr); }},
      {"RegCreateKeyExA",
       [](World&) {
         HKEY created = nullptr;
         if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\KzvExportFaults", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &created, nullptr) == ERROR_SUCCESS) {
           RegCloseKey(created);
         }
       }},
      {"RegDeleteKeyA", [](World&) { RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KzvExportFaults"); }},
      {"RegDeleteValueA", [](World& w) { RegDeleteValueA(w.key, "KzvNoSuchValue"); }},
      {"RegOpenKeyExA",
       [](World&) {
         HKEY opened = nullptr;
         if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &opened) == ERROR_SUCCESS) {
           RegCloseKey(opened);
         }
       }},
      {"RegQueryValueExA",
       [](World& w) {
         char value[64];
         DWORD size = sizeof value;
         RegQueryValueExA(w.key, "KzvNoSuchValue", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size);
       }},
      {"RegSetValueExA",
       [](World&) {
         HKEY key = nullptr;
         if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
         RegSetValueExA(key, "KzvExportFaults", 0, REG_SZ, reinterpret_cast<const BYTE*>("v"), 2);
         RegDeleteValueA(key, "KzvExportFaults");
         RegCloseKey(key);
       }},
      {"RegisterClassA",
       [](World&) {
         WNDCLASSA windowClass{};
         windowClass.lpfnWndProc = DefWindowProcA;
         windowClass.lpszClassName = "KzvExportFaultsOther";
         if (RegisterClassA(&windowClass) != 0) UnregisterClassA("KzvExportFaultsOther", nullptr);
       }},
      {"ReleaseDC", [](World&) { ReleaseDC(nullptr, nullptr); }},
      {"RemoveFontResourceExA", [](World&) { RemoveFontResourceExA(KZV_TRUETYPE_FONT, FR_PRIVATE, nullptr); }},
      {"SHGetFileInfoA",
       [](World& w) {
         SHFILEINFOA info;
         if (SHGetFileInfoA(w.file.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) != 0 && info.hIcon) {
           DestroyIcon(info.hIcon);
         }
       }},
      {"SHGetFolderPathA",
       [](World&) {
         char path[MAX_PATH];
         SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, path);
       }},
      {"SHGetFolderPathW",
       [](World&) {
         WCHAR path[MAX_PATH];
         SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, path);
       }},
      {"SelectObject", [](World& w) { SelectObject(w.dc, w.bitmap); }},
      {"SendMessageA", [](World& w) { SendMessageA(w.window, WM_NULL, 0, 0); }},
      {"SetBkColor", [](World& w) { SetBkColor(w.dc, 0); }},
      {"SetBkMode", [](World& w) { SetBkMode(w.dc, TRANSPARENT); }},
      {"SetDeviceGammaRamp",
       [](World&) {
         WORD ramp[3][256];
         for (int i = 0; i < 256; ++i) ramp[0][i] = ramp[1][i] = ramp[2][i] = static_cast<WORD>(i * 257);
         HDC screen = GetDC(nullptr);
         SetDeviceGammaRamp(screen, ramp);
         ReleaseDC(nullptr, screen);
       }},
      {"SetDoubleClickTime", [](World&) { SetDoubleClickTime(500); }},
      {"SetEndOfFile", [](World& w) { SetEndOfFile(w.handle); }},
      {"SetFilePointer", [](World& w) { SetFilePointer(w.handle, 2, nullptr, FILE_BEGIN); }},
      {"SetFocus", [](World& w) { SetFocus(w.window); }},
      {"SetLastError", [](World&) { SetLastError(0); }},
      {"SetMenu", [](World& w) { SetMenu(w.window, nullptr); }},
      {"SetStdHandle", [](World&) { SetStdHandle(STD_ERROR_HANDLE, GetStdHandle(STD_ERROR_HANDLE)); }},
      {"SetTextColor", [](World& w) { SetTextColor(w.dc, 0); }},
      {"SetViewportOrgEx", [](World& w) { SetViewportOrgEx(w.dc, 0, 0, nullptr); }},
      {"SetWindowLongA", [](World& w) { SetWindowLongA(w.window, GWL_STYLE, WS_OVERLAPPEDWINDOW); }},
      {"SetWindowLongW", [](World& w) { SetWindowLongW(w.window, GWL_STYLE, WS_OVERLAPPEDWINDOW); }},
      {"SetWindowPos", [](World& w) { SetWindowPos(w.window, nullptr, 1, 1, 50, 50, SWP_NOZORDER); }},
      {"ShowCursor", [](World&) { ShowCursor(TRUE); }},
      {"ShowWindow", [](World& w) { ShowWindow(w.window, SW_SHOW); }},
      {"Sleep", [](World&) { Sleep(0); }},
      {"StretchDIBits",
       [](World& w) {
         const DWORD pixels[4] = {};
         BITMAPINFO info{};
         info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
         StretchDIBits(w.dc, 0, 0, 4, 4, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
       }},
      {"UnregisterClassA", [](World&) { UnregisterClassA("KzvNoSuchClass", nullptr); }},
      {"VerQueryValueA",
       [](World& w) {
         void* value = nullptr;
         UINT size = 0;
         VerQueryValueA(w.version.data(), "\\", &value, &size);
       }},
      {"VkKeyScanA", [](World&) { VkKeyScanA('a'); }},
      {"WSACleanup",
       [](World&) {
         WSADATA sockets;
         if (WSAStartup(MAKEWORD(1, 1), &sockets) == 0) WSACleanup();
       }},
      {"WSAGetLastError", [](World&) { WSAGetLastError(); }},
      {"WSASetLastError", [](World&) { WSASetLastError(0); }},
      {"WSAStartup",
       [](World&) {
         WSADATA sockets;
         if (WSAStartup(MAKEWORD(1, 1), &sockets) == 0) WSACleanup();
       }},
      {"WindowFromDC", [](World& w) { WindowFromDC(w.dc); }},
      {"WriteFile",
       [](World& w) {
         DWORD written = 0;
         SetFilePointer(w.handle, 0, nullptr, FILE_END);
         WriteFile(w.handle, "ab", 2, &written, nullptr);
       }},
      {"gethostbyaddr",
       [](World&) {
         const char loopback[4] = {127, 0, 0, 1};
         gethostbyaddr(loopback, 4, AF_INET);
       }},
      {"gethostbyname", [](World&) { gethostbyname("localhost"); }},
      {"mixerClose", [](World&) { mixerClose(nullptr); }},
      {"mixerGetControlDetailsA",
       [](World& w) {
         MIXERCONTROLDETAILS details{};
         MIXERCONTROLDETAILS_UNSIGNED value{};
         details.cbStruct = sizeof details;
         details.cChannels = 1;
         details.cbDetails = sizeof value;
         details.paDetails = &value;
         mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(w.mixer), &details, MIXER_OBJECTF_HMIXER);
       }},
      {"mixerGetLineControlsA",
       [](World& w) {
         MIXERCONTROLA control{};
         MIXERLINECONTROLSA controls{};
         controls.cbStruct = sizeof controls;
         controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
         controls.cControls = 1;
         controls.cbmxctrl = sizeof control;
         controls.pamxctrl = &control;
         mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(w.mixer), &controls,
                               MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
       }},
      {"mixerGetLineInfoA",
       [](World& w) {
         MIXERLINEA line{};
         line.cbStruct = sizeof line;
         line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
         mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(w.mixer), &line,
                           MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
       }},
      {"mixerGetNumDevs", [](World&) { mixerGetNumDevs(); }},
      {"mixerOpen",
       [](World&) {
         HMIXER mixer = nullptr;
         if (mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER) == MMSYSERR_NOERROR) mixerClose(mixer);
       }},
      {"mixerSetControlDetails",
       [](World& w) {
         MIXERCONTROLDETAILS details{};
         MIXERCONTROLDETAILS_UNSIGNED value{32768};
         details.cbStruct = sizeof details;
         details.cChannels = 1;
         details.cbDetails = sizeof value;
         details.paDetails = &value;
         mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(w.mixer), &details, MIXER_OBJECTF_HMIXER);
       }},
      {"waveOutClose", [](World&) { waveOutClose(nullptr); }},
      {"waveOutGetNumDevs", [](World&) { waveOutGetNumDevs(); }},
      {"waveOutGetPosition",
       [](World& w) {
         MMTIME position{};
         position.wType = TIME_MS;
         waveOutGetPosition(w.waveOutput, &position, sizeof position);
       }},
      {"waveOutGetVolume",
       [](World& w) {
         DWORD volume = 0;
         waveOutGetVolume(w.waveOutput, &volume);
       }},
      {"waveOutOpen",
       [](World& w) {
         HWAVEOUT output = nullptr;
         if (waveOutOpen(&output, WAVE_MAPPER, &w.waveFormat, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR) {
           waveOutClose(output);
         }
       }},
      {"waveOutPause", [](World& w) { waveOutPause(w.waveOutput); }},
      {"waveOutPrepareHeader",
       [](World& w) { waveOutPrepareHeader(w.waveOutput, &w.waveBlock, sizeof w.waveBlock); }},
      {"waveOutReset", [](World& w) { waveOutReset(w.waveOutput); }},
      {"waveOutRestart", [](World&) { waveOutRestart(nullptr); }},
      {"waveOutSetVolume", [](World& w) { waveOutSetVolume(w.waveOutput, 0xFFFFFFFF); }},
      {"waveOutUnprepareHeader",
       [](World& w) { waveOutUnprepareHeader(w.waveOutput, &w.waveBlock, sizeof w.waveBlock); }},
      {"waveOutWrite",
       [](World& w) {
         if (waveOutWrite(w.waveOutput, &w.waveBlock, sizeof w.waveBlock) == MMSYSERR_NOERROR) {
           waveOutReset(w.waveOutput);
         }
       }},
  };
}

// Runs `call` with every allocation failing; true when no exception left it.
bool CallsWithoutMemory(const std::function<void()>& call) {
  kzv::faults::failAllocation(1, true);
  bool quiet = true;
  {
    kzv::faults::FaultWindow window;
    try {
      call();
    } catch (...) {
      quiet = false;
    }
  }
  kzv::faults::failAllocation(0);
  return quiet;
}

TEST(ExportFaults, EveryExportHasItsCase) {
  std::set<std::string> covered;
  for (const Case& c : Cases()) covered.insert(c.name);
  for (const std::string& name : win32test::systemExports()) {
    EXPECT_EQ(covered.count(name), 1u) << name << " has no case here";
  }
}

TEST(ExportFaults, NoExceptionLeavesAWarmCall) {
  World world;
  for (const Case& c : Cases()) {
    c.call(world);  // warm: whatever it makes on first use exists
    EXPECT_TRUE(CallsWithoutMemory([&] { c.call(world); })) << c.name << ": an exception left the call";
  }
}

// In a fresh process, where the function's first call is the one without memory.
TEST(ExportFaults, NoExceptionLeavesAFirstCall) {
  for (const Case& c : Cases()) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool quiet = false;
      {
        World world;
        quiet = CallsWithoutMemory([&] { c.call(world); });
      }
      _exit(quiet ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.name << (WIFEXITED(status) ? ": an exception left the call" : ": the call crashed");
  }
}

}  // namespace
