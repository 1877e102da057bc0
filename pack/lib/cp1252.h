#pragma once
// Conversion between the authors' UTF-8 and the player's single-byte Windows-1252.
#include <cstdint>
#include <string>

struct Cp1252Result {
    std::string bytes;  // Windows-1252, when ok
    bool ok = true;
    std::string problem;  // why not, naming the character ("U+2192 (→)")
};

// Converts UTF-8 text; refuses malformed UTF-8 and every character that Windows-1252
// cannot hold, naming the first one.
Cp1252Result utf8ToCp1252(const std::string& utf8);

// Converts Windows-1252 bytes back; the five bytes that have no character (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become U+FFFD.
std::string cp1252ToUtf8(const std::string& bytes);

// Decodes one UTF-8 sequence at pos, moving pos past it; false on a malformed, overlong or
// surrogate one (pos unchanged).
bool decodeUtf8(const std::string& s, size_t& pos, uint32_t& cp);

// The UTF-8 text of one code point, for messages.
std::string utf8Of(uint32_t codePoint);

// "U+0153 (œ)": how messages name a character.
std::string nameOfCodePoint(uint32_t codePoint);

// The text with every control character (C0, DEL, C1, the bidirectional overrides) and every
// byte that is not UTF-8 written as an escape ("\x1B", "\u009B", "\xFF"): texts from a quiz
// or a program from elsewhere are printed this way, so that they cannot steer the terminal.
std::string printableText(const std::string& utf8);
