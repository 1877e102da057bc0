#include "core/ui/link_target.h"

#include <cstring>

namespace {

// Only text is lowered, so each prefix must be given in lower case; a text shorter than the prefix
// fails at its terminator, which matches no prefix character.
bool startsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix) return false;
    }
    return true;
}

bool isHostChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// A URL may not hold blanks, control characters or quotes (they would split or escape the
// shell's command line); bytes above 127 are left to the browser.
bool safeUrlChars(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p <= ' ' || *p == '"' || *p == 127 || *p == '\\') return false;
    return true;
}

bool looksLikeHost(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    if (!isHostChar(*p) || *p == '.' || *p == '-') return false;
    bool dot = false;
    for (; *p && *p != '/'; ++p) {
        if (!isHostChar(*p)) return false;
        if (*p == '.') {
            if (p[1] == '.' || p[1] == '\0' || p[1] == '/') return false;
            dot = true;
        }
    }
    return dot;
}

bool put(char* out, size_t outSize, const char* prefix, const char* text) {
    size_t a = std::strlen(prefix), b = std::strlen(text);
    if (a + b + 1 > outSize) return false;
    std::memcpy(out, prefix, a);
    std::memcpy(out + a, text, b + 1);
    return true;
}

}  // namespace

bool linkTarget(const char* text, char* out, size_t outSize) {
    if (!out || outSize == 0) return false;
    out[0] = '\0';
    if (!text || !*text || !safeUrlChars(text)) return false;
    bool ok = false;
    if (startsWithNoCase(text, "http://") || startsWithNoCase(text, "https://"))
        ok = text[text[4] == ':' ? 7 : 8] != '\0' && put(out, outSize, "", text);
    else if (startsWithNoCase(text, "mailto:"))
        ok = text[7] != '\0' && put(out, outSize, "", text);
    else if (looksLikeHost(text))
        ok = put(out, outSize, "http://", text);
    if (!ok) out[0] = '\0';
    return ok;
}
