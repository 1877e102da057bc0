#pragma once
// Handle types of the quiz record's GDI and window fields. The Windows build takes them
// from windows.h; portable builds (package parsing, tests, the authoring tool) only need
// the record's layout and never touch a handle, so they see opaque pointer types.
#ifdef _WIN32
#include <windows.h>
#else
struct HWND__;
struct HFONT__;
struct HBRUSH__;
typedef HWND__* HWND;
typedef HFONT__* HFONT;
typedef HBRUSH__* HBRUSH;
#endif
