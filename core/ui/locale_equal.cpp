#include "core/ui/locale_equal.h"

namespace {

constexpr unsigned char kSoftHyphen = 0xAD;

// What a byte counts as, when it is not itself (Windows-1252; null for the byte itself).
const char* equivalent(unsigned char c) {
    switch (c) {
    case 0x88: return "^";   // modifier letter circumflex
    case 0x8C: return "OE";  // OE ligature
    case 0x9C: return "oe";
    case 0xC6: return "AE";  // AE ligature
    case 0xE6: return "ae";
    case 0xDE: return "TH";  // thorn
    case 0xFE: return "th";
    case 0xDF: return "ss";  // sharp s
    case kSoftHyphen: return "";
    }
    return nullptr;
}

// Gives the bytes of a text as the comparison sees them, one at a time; 0 at its end.
class EquivalentBytes {
public:
    explicit EquivalentBytes(const char* text) : text_(text) {}

    unsigned char next() {
        for (;;) {
            if (pending_ && *pending_) return static_cast<unsigned char>(*pending_++);
            pending_ = nullptr;
            const unsigned char c = static_cast<unsigned char>(*text_);
            if (c == 0) return 0;
            ++text_;
            const char* replacement = equivalent(c);
            if (!replacement) return c;
            pending_ = replacement;
        }
    }

private:
    const char* text_;
    const char* pending_ = nullptr;
};

}  // namespace

bool localeEqual(const char* a, const char* b) {
    EquivalentBytes left(a), right(b);
    for (;;) {
        const unsigned char x = left.next();
        if (x != right.next()) return false;
        if (x == 0) return true;
    }
}
