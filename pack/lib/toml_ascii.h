#pragma once
// The quiz description as the TOML library gets it. toml++ 3.3 is not defined on every text:
// a character outside ASCII where it looks for a key or a value's end reaches an unreachable
// branch of its whitespace tables, and a control character in a table header trips an
// assertion. So the library only ever sees ASCII: characters outside ASCII inside strings
// become \u escapes (a literal string holding one becomes the same basic string), those in
// comments become '?', and those anywhere else, like control characters anywhere (but tab
// and line breaks), are refused naming the line. Lines stay where they were.
#include <string>

#include "pack/lib/diagnostics.h"

bool asciiForTomlParser(const std::string& text, std::string& ascii, Diagnostics& diags);

// Where the TOML string opening at `at` ends, past its closing quotes, counting the lines it
// spans into line. A multi-line string's closing run may hold up to five quotes, the first one
// or two being part of the text; a single-line string left open ends at its line's break.
size_t endOfTomlString(const std::string& text, size_t at, size_t& line);
