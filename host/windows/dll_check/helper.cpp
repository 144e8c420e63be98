// A DLL of our own, which the stray probe imports from.
__declspec(dllexport) int HelperAnswer() { return 1; }
