#pragma once
#include <cstddef>

// What the header's link may open. The link text comes from the quiz file, and the shell's
// "open" verb would start a program named by it ("calc.exe", "C:\...\x.bat", "file:..."), so
// only web and mail addresses are opened:
//   http://..., https://..., mailto:...   as they are;
//   www.... or a host name (letters, digits, '-' and '.', with a dot) with an optional path
//                                          with "http://" put in front, so that the shell
//                                          hands it to the browser;
//   anything else (other schemes, paths, spaces, control characters)  refused.
// Writes the target into out (zero-terminated) and returns true, or returns false with out
// empty. The comparison of scheme names ignores case.
bool linkTarget(const char* text, char* out, size_t outSize);
