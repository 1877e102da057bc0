/*
 * Converts between UTF-8 and Windows-1252 and makes text printable in messages. decodeUtf8 is the
 * shared reader: it accepts only shortest-form sequences up to U+10FFFF that are not surrogates,
 * and it advances pos only on success. utf8ToCp1252 stops at the first invalid sequence or
 * unmappable character with a French message. cp1252ToUtf8 maps the five bytes without a character
 * to U+FFFD.
 */
#include "pack/lib/cp1252.h"

#include <cstdio>

namespace {

// Characters of bytes 0x80 to 0x9F; 0 where the byte has none.
constexpr uint16_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// ASCII and 0xA0 to 0xFF map to the same byte value, and other code points are searched in the
// table. For example, U+20AC gives 0x80, and anything not found gives -1.
int byteOfCodePoint(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighTable[i] != 0 && kHighTable[i] == cp) return 0x80 + i;
    return -1;
}

}  // namespace

bool decodeUtf8(const std::string& s, size_t& pos, uint32_t& cp) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t lead = byte(pos);
    // The lead byte gives the count of continuation bytes: 110xxxxx one, 1110xxxx two, 11110xxx
    // three. A stray continuation byte or a byte from 0xF8 up gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // The sequence needs its continuation bytes after pos, so a sequence cut off at the end of the
    // string fails.
    if (extra < 0 || s.size() - pos <= static_cast<size_t>(extra)) return false;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as C0 80, which decodes to 0, below the two-byte minimum 0x80.
    // It also refuses surrogates and values past U+10FFFF.
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    pos += extra + 1;
    return true;
}

std::string utf8Of(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string nameOfCodePoint(uint32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    // Control characters are named only by number: printing them would garble the message.
    bool printable = cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0);
    return printable ? std::string(name) + " (" + utf8Of(cp) + ")" : std::string(name);
}

Cp1252Result utf8ToCp1252(const std::string& utf8) {
    Cp1252Result result;
    for (size_t pos = 0; pos < utf8.size();) {
        uint32_t cp = 0;
        if (!decodeUtf8(utf8, pos, cp)) {
            result.ok = false;
            // pos still points at the bad sequence, so the reported byte number counts from 1.
            result.problem = "texte UTF-8 invalide (octet " + std::to_string(pos + 1) + ")";
            return result;
        }
        int b = byteOfCodePoint(cp);
        if (b < 0) {
            result.ok = false;
            result.problem = "le caractere " + nameOfCodePoint(cp) + " n'existe pas en Windows-1252";
            return result;
        }
        result.bytes += static_cast<char>(b);
    }
    return result;
}

std::string cp1252ToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        uint32_t cp = b;
        if (b >= 0x80 && b < 0xA0) cp = kHighTable[b - 0x80] != 0 ? kHighTable[b - 0x80] : 0xFFFD;
        out += utf8Of(cp);
    }
    return out;
}

std::string printableText(const std::string& utf8) {
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        size_t start = pos;
        uint32_t cp = 0;
        char escape[16];
        if (!decodeUtf8(utf8, pos, cp)) {
            // A byte that cannot be decoded is shown as \xNN, and the walk moves on by that one
            // byte.
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<uint8_t>(utf8[pos++]));
            out += escape;
            continue;
        }
        // Besides C0, DEL and C1 controls, the bidirectional embedding, override and isolate marks
        // are escaped, so they cannot reorder the printed message.
        bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || (cp >= 0x202A && cp <= 0x202E) ||
                       (cp >= 0x2066 && cp <= 0x2069);
        if (!control) {
            out.append(utf8, start, pos - start);
        } else {
            std::snprintf(escape, sizeof escape, cp < 0x80 ? "\\x%02X" : "\\u%04X", static_cast<unsigned>(cp));
            out += escape;
        }
    }
    return out;
}
