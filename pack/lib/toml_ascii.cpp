#include "pack/lib/toml_ascii.h"

#include <cstdio>

#include "pack/lib/cp1252.h"

namespace {

bool refuse(Diagnostics& diags, size_t line, const std::string& why) {
    diags.error(0, "", "ligne " + std::to_string(line) + ": " + why);
    return false;
}

bool isAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The escape of one character in a basic string.
std::string escapeOf(uint32_t cp) {
    char escape[16];
    std::snprintf(escape, sizeof escape, cp <= 0xFFFF ? "\\u%04X" : "\\U%08X", static_cast<unsigned>(cp));
    return escape;
}

// A string of the description as the same basic string in ASCII. Literal strings have no
// escapes, so one that holds a character outside ASCII is written as a basic string, its
// backslashes and double quotes escaped.
bool escapeString(const std::string& s, size_t& line, std::string& out, Diagnostics& diags) {
    const bool literal = s[0] == '\'';
    const bool multiLine = s.compare(0, 3, std::string(3, s[0])) == 0;
    const size_t quotes = multiLine ? 3 : 1;
    const bool closed = s.size() >= 2 * quotes && s.compare(s.size() - quotes, quotes, std::string(quotes, s[0])) == 0;
    const std::string delimiter(quotes, '"');
    out += literal ? delimiter : s.substr(0, quotes);
    const size_t end = closed ? s.size() - quotes : s.size();
    for (size_t i = quotes; i < end;) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c == '\n') ++line;
            if (literal && (c == '\\' || c == '"')) out += '\\';
            out += static_cast<char>(c);
            // An escape of the basic string is copied whole; one on a character outside ASCII
            // is none that TOML knows.
            if (!literal && c == '\\' && ++i < end) {
                if (static_cast<unsigned char>(s[i]) >= 0x80) return refuse(diags, line, "\\ suivi d'un caractere accentue: echappement inconnu");
                if (s[i] == '\n') ++line;
                out += s[i];
            }
            ++i;
            continue;
        }
        uint32_t cp = 0;
        if (!decodeUtf8(s, i, cp)) return refuse(diags, line, "texte qui n'est pas de l'UTF-8 (enregistrer le fichier en UTF-8)");
        out += escapeOf(cp);
    }
    if (closed) out += literal ? delimiter : s.substr(s.size() - quotes);
    return true;
}

bool isBareKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// toml++ 3.3 assumes without checking that a table header's name starts with a key character
// or a quote ("[#", "[[=" break that assumption), and that an array's element does not start
// with '}' ("[}"). A header is a '[' first on its line outside any value; from a '=' on, the
// brackets of arrays and inline tables are followed to know where an element starts.
bool structureSuitsTheParser(const std::string& t, Diagnostics& diags) {
    size_t line = 1;
    std::string open;  // the value's brackets still open, innermost last
    bool lineStart = true, inValue = false, elementExpected = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            if (open.empty()) inValue = false;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') continue;
        const bool first = lineStart;
        lineStart = false;
        if (c == '#') {
            while (i + 1 < t.size() && t[i + 1] != '\n') ++i;
            continue;
        }
        const bool expected = elementExpected;
        elementExpected = false;
        if (c == '"' || c == '\'') {
            i = endOfTomlString(t, i, line) - 1;
        } else if (c == '=') {
            inValue = true;
        } else if ((c == '[' || c == '{') && inValue) {
            open += c;
            elementExpected = c == '[';
        } else if (c == ']' && !open.empty() && open.back() == '[') {
            open.pop_back();
        } else if (c == '}' && !open.empty() && open.back() == '[' && expected) {
            return refuse(diags, line, "'}' a la place d'une valeur de la liste");
        } else if (c == '}' && !open.empty() && open.back() == '{') {
            open.pop_back();
        } else if (c == ',' && !open.empty() && open.back() == '[') {
            elementExpected = true;
        } else if (c == '[' && first) {
            size_t at = i + 1;
            while (at < t.size() && (t[at] == ' ' || t[at] == '\t')) ++at;
            if (at == i + 1 && at < t.size() && t[at] == '[') ++at;
            while (at < t.size() && (t[at] == ' ' || t[at] == '\t')) ++at;
            if (at < t.size() && !isBareKeyCharacter(t[at]) && t[at] != '"' && t[at] != '\'' && t[at] != ']')
                return refuse(diags, line, "en-tete de table sans nom: [[question]] attendu");
        }
    }
    return true;
}

}  // namespace

size_t endOfTomlString(const std::string& t, size_t at, size_t& line) {
    const char quote = t[at];
    const bool basic = quote == '"';
    const bool multiLine = t.compare(at, 3, std::string(3, quote)) == 0;
    for (size_t i = at + (multiLine ? 3 : 1); i < t.size(); ++i) {
        if (t[i] == '\n') {
            if (!multiLine) return i;
            ++line;
        } else if (basic && t[i] == '\\') {
            if (i + 1 < t.size() && t[i + 1] == '\n') ++line;
            ++i;
        } else if (t[i] == quote) {
            size_t run = 1;
            while (i + run < t.size() && t[i + run] == quote && run < 5) ++run;
            if (!multiLine) return i + 1;
            if (run >= 3) return i + run;
            i += run - 1;
        }
    }
    return t.size();
}

bool asciiForTomlParser(const std::string& t, std::string& out, Diagnostics& diags) {
    const size_t first = t.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // the mark some editors put first
    size_t line = 1;
    for (size_t i = first; i < t.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", c);
            return refuse(diags, line, std::string("caractere de controle U+") + code +
                                           " interdit (dans un texte, l'ecrire \\u" + code + ")");
        }
        if (c == '\n') ++line;
    }
    out.clear();
    out.reserve(t.size());
    line = 1;
    for (size_t i = first; i < t.size();) {
        const char c = t[i];
        if (c == '"' || c == '\'') {
            size_t startLine = line, end = endOfTomlString(t, i, line);
            std::string s = t.substr(i, end - i);
            if (isAscii(s)) {
                out += s;
            } else if (!escapeString(s, startLine, out, diags)) {
                return false;
            }
            i = end;
        } else if (c == '#') {
            for (; i < t.size() && t[i] != '\n'; ++i) out += static_cast<unsigned char>(t[i]) < 0x80 ? t[i] : '?';
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            return refuse(diags, line, "caractere accentue ou non ASCII hors des guillemets: les cles s'ecrivent sans "
                                       "accent (reponse, indice...), les textes entre guillemets");
        } else {
            if (c == '\n') ++line;
            out += c;
            ++i;
        }
    }
    return structureSuitsTheParser(out, diags);
}
