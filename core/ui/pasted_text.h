#pragma once
// Text pasted into an answer box: one line of what can be typed there.
#include <cstddef>
#include <string>

// The first `size` bytes of `text` (fewer when a zero byte ends it before) with every tab and
// every line break (CR LF, CR or LF alone) made one space: a single-line box would otherwise
// keep a tab nobody sees, which the grading then counts.
std::string pastedAsOneLine(const char* text, size_t size);
