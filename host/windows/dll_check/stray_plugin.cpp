// A DLL that a plug-in must not be: a second export beside REALPluginMain, and an
// import from a DLL that is not one of Windows' own.
__declspec(dllimport) int HelperAnswer();

extern "C" __declspec(dllexport) void REALPluginMain(void*) {}
extern "C" __declspec(dllexport) int StrayExport() { return HelperAnswer(); }
