#include "pack/lib/typing_warnings.h"

#include <set>

#include "core/quiz/progress_lines.h"
#include "pack/lib/cp1252.h"

namespace {

// Answers of this many characters or fewer are graded by equality alone.
constexpr size_t kExactOnlyLength = 3;
// The answer boxes of a grid take at most this many characters; a text quiz's have no limit.
constexpr size_t kGridBoxLimit = 128;

uint8_t normalizedByte(uint8_t b) {
    return (b >= 'a' && b <= 'z') || b >= 224 ? static_cast<uint8_t>(b - 32) : b;
}

// What a French (AZERTY) keyboard types, directly or through its dead keys ^ ¨ ` ~, after
// the player's folding of case. Upper-case accented letters count when their lower-case
// form is typable, since the player folds them together.
bool isTypable(uint8_t b) {
    static const std::set<uint8_t> normalizedTypable = [] {
        const std::string extra =
            "\xE9\xE8\xE0\xE7\xF9"            // é è à ç ù
            "\xE2\xEA\xEE\xF4\xFB"            // â ê î ô û
            "\xE4\xEB\xEF\xF6\xFC\xFF"        // ä ë ï ö ü ÿ
            "\xEC\xF2\xE3\xF1\xF5"            // ì ò ã ñ õ
            "\xB2\xA3\xA4\xB5\xA7\xB0\xA8\x80";  // ² £ ¤ µ § ° ¨ €
        std::set<uint8_t> set;
        for (int c = 0x20; c < 0x7F; ++c) set.insert(normalizedByte(static_cast<uint8_t>(c)));
        for (unsigned char c : extra) set.insert(normalizedByte(c));
        return set;
    }();
    return normalizedTypable.count(normalizedByte(b)) != 0;
}

std::string characterName(uint8_t b) { return "\xC2\xAB" + cp1252ToUtf8(std::string(1, static_cast<char>(b))) + "\xC2\xBB"; }

std::string adviceFor(uint8_t b) {
    switch (b) {
    case 0x91:
    case 0x92: return "apostrophe typographique: le clavier donne ' ; ecrire ' dans la reponse";
    case 0x93:
    case 0x94: return "guillemet typographique: le clavier donne \" ; ecrire \" dans la reponse";
    case 0xA0: return "espace insecable: le clavier donne une espace ordinaire";
    default: return "un clavier francais ne le tape pas directement";
    }
}

}  // namespace

std::string normalizedAnswer(const std::string& text) {
    std::string out;
    bool pendingSpace = false;
    for (unsigned char c : text) {
        if (c == ' ') {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += static_cast<char>(normalizedByte(c));
    }
    return out;
}

void warnAboutTyping(const std::string& answer, int question, const std::string& field, Diagnostics& diags) {
    std::set<uint8_t> named;
    for (unsigned char c : answer) {
        if (!isTypable(c)) {
            if (named.insert(c).second) diags.warning(question, field, characterName(c) + ": " + adviceFor(c));
        }
    }
    size_t length = normalizedAnswer(answer).size();
    if (length > 0 && length <= kExactOnlyLength)
        diags.warning(question, field,
                      "\xC2\xAB" + cp1252ToUtf8(answer) + "\xC2\xBB n'a que " + std::to_string(length) +
                          " caractere(s): seule la reponse exacte sera acceptee, accents compris");
}

void warnAboutAnswerLength(const std::string& answer, int mode, int question, const std::string& field,
                           Diagnostics& diags) {
    // Runs of spaces count once and the ends not at all: the shortest right text.
    size_t length = normalizedAnswer(answer).size();
    std::string sized = std::to_string(length) + " caracteres";
    if (mode != 0 && length > kGridBoxLimit)
        diags.warning(question, field,
                      sized + ": la case d'un quiz en grille n'en accepte que " + std::to_string(kGridBoxLimit) +
                          ", la reponse ne pourra pas etre tapee");
    else if (length > static_cast<size_t>(kProgressLineLimit))
        diags.warning(question, field,
                      sized + ": le fichier de progression n'en garde que " + std::to_string(kProgressLineLimit) +
                          ", la reponse trouvee ne sera plus juste a la reouverture du quiz");
}
