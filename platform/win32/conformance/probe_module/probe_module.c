/* A module file of the conformance suite's own: one function and no version information,
   built as a Windows DLL and, for the substitute, as a Linux shared library. */
#ifdef _WIN32
#define PROBE_EXPORT __declspec(dllexport)
#else
#define PROBE_EXPORT __attribute__((visibility("default")))
#endif

PROBE_EXPORT int ProbeAnswer(void) { return 42; }
