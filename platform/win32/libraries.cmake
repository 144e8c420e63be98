# The system libraries of the Win32 substitute, one folder each. Both builds read the list:
# the Linux build for the libraries and their tests, the Windows build for their
# conformance cases.
set(KZV_WIN32_LIBRARIES kernel32 shell32 wsock32 gdi32 user32 winmm advapi32 version comctl32)
