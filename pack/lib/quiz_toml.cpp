/*
 * Converts between the authors' TOML quiz text and QuizModel, in both directions. readQuizToml
 * first passes the text through asciiForTomlParser. It then refuses a text whose counted tables
 * exceed kPackMaxQuestions, parses it with toml++, and lets TomlReader walk the root table into
 * the model, sending unknown keys and wrong types to Diagnostics. The read succeeds only if no
 * error was added while walking. writeQuizToml writes the same keys back, each text as a TOML
 * basic string.
 */
#include "pack/lib/quiz_toml.h"

#include "pack/lib/toml_ascii.h"

#include <toml++/toml.h>

#include <cstdio>
#include <set>

namespace {

// The index in this array is the model's mode, so readKind and kindName both depend on this order:
// "texte" is 0 and "video" is 3.
const char* const kKinds[] = {"texte", "images", "audio", "video"};

class TomlReader {
public:
    TomlReader(QuizModel& model, Diagnostics& diags) : model_(model), diags_(diags) {}

    // Each key is read on its own, so one bad key does not stop the others; the errors pile up in
    // diags_.
    void readQuiz(const toml::table& root) {
        static const std::set<std::string> known = {
            "titre", "auteur", "explications", "legende_reponse1", "legende_reponse2", "lien",
            "pied_de_page", "genre", "mode_reponse", "couleur_fond", "codes", "question"};
        refuseUnknownKeys(root, known, 0);
        readText(root, "titre", model_.title, 0);
        readText(root, "auteur", model_.author, 0);
        readText(root, "explications", model_.explanations, 0);
        readText(root, "legende_reponse1", model_.answer1Label, 0);
        readText(root, "legende_reponse2", model_.answer2Label, 0);
        readText(root, "lien", model_.linkText, 0);
        readText(root, "pied_de_page", model_.footerText, 0);
        readKind(root);
        readAnswerMode(root);
        readColour(root);
        readTextList(root, "codes", model_.codes, 0);
        readQuestions(root);
    }

private:
    // q is 0 for quiz-level keys and the question's number for a [[question]] table, so each
    // diagnostic names where the key was found.
    void refuseUnknownKeys(const toml::table& table, const std::set<std::string>& known, int q) {
        for (auto&& [key, value] : table) {
            (void)value;
            std::string name(key.str());
            if (!known.count(name)) diags_.error(q, name, "cle inconnue");
        }
    }

    void wrongType(int q, const char* key, const char* wanted) {
        diags_.error(q, key, std::string("doit etre ") + wanted);
    }

    void readText(const toml::table& table, const char* key, std::string& out, int q) {
        const toml::node* node = table.get(key);
        if (!node) return;
        // When the node is not a string, out keeps its previous value and an error is reported.
        if (auto s = node->value<std::string>(); s && node->is_string())
            out = *s;
        else
            wrongType(q, key, "un texte entre guillemets");
    }

    void readTextList(const toml::table& table, const char* key, std::vector<std::string>& out, int q) {
        const toml::node* node = table.get(key);
        if (!node) return;
        const toml::array* list = node->as_array();
        // A non-string item stops the reading there; the items before it stay pushed onto out.
        if (!list) return wrongType(q, key, "une liste de textes");
        for (const toml::node& item : *list) {
            if (!item.is_string()) return wrongType(q, key, "une liste de textes");
            out.push_back(*item.value<std::string>());
        }
    }

    void readKind(const toml::table& root) {
        // If "genre" is absent, readText leaves "texte" in place, which gives mode 0.
        std::string kind = "texte";
        readText(root, "genre", kind, 0);
        for (int mode = 0; mode < 4; ++mode)
            if (kind == kKinds[mode]) {
                model_.mode = mode;
                return;
            }
        // An unknown kind leaves model_.mode at its previous value.
        diags_.error(0, "genre", "\"" + kind + "\" inconnu: texte, images, audio ou video");
    }

    void readAnswerMode(const toml::table& root) {
        const toml::node* node = root.get("mode_reponse");
        if (!node) return;
        if (!node->is_integer()) return wrongType(0, "mode_reponse", "un nombre de 0 a 6");
        int64_t value = *node->value<int64_t>();
        // Out-of-range values are kept recognisably wrong for the validation to name.
        model_.answerMode = value < 0 || value > 6 ? -1 : static_cast<int>(value);
        if (model_.answerMode < 0) diags_.error(0, "mode_reponse", "doit etre un nombre de 0 a 6");
    }

    void readColour(const toml::table& root) {
        const toml::node* node = root.get("couleur_fond");
        if (!node) return;
        // readBackgroundColour leaves the colour unchanged when it fails, so the defaults survive
        // a bad value.
        if (!node->is_string() || !readBackgroundColour(node->value<std::string>().value_or(""), model_))
            return wrongType(0, "couleur_fond", "une couleur \"#RRVVBB\" (par exemple \"#5A5F96\")");
    }

    void readQuestions(const toml::table& root) {
        const toml::node* node = root.get("question");
        if (!node) return;
        const toml::array* list = node->as_array();
        // is_array_of_tables guarantees every item is a table, so the dereference of as_table() in
        // the loop below is not null.
        if (!list || !list->is_array_of_tables())
            return wrongType(0, "question", "une suite de tables [[question]]");
        int q = 0;
        // Numbering starts at 1 because 0 is kept for quiz-level diagnostics.
        for (const toml::node& item : *list) readQuestion(*item.as_table(), ++q);
    }

    void readQuestion(const toml::table& table, int q) {
        static const std::set<std::string> known = {"reponse", "reponses", "enonce", "indice",
                                                    "texte2", "image", "clip", "image_reponse"};
        refuseUnknownKeys(table, known, q);
        QuizQuestion question;
        // Both keys are reported as an error, but "reponse" is still the one read below.
        if (table.contains("reponse") && table.contains("reponses"))
            diags_.error(q, "reponses", "donner reponse ou reponses, pas les deux");
        if (table.contains("reponse")) {
            // An empty answer is added first and then filled, so a "reponse" of the wrong type
            // leaves the question with one empty answer.
            question.answers.emplace_back();
            readText(table, "reponse", question.answers.back(), q);
        } else {
            readTextList(table, "reponses", question.answers, q);
        }
        readText(table, "enonce", question.prompt, q);
        readText(table, "indice", question.hint, q);
        readText(table, "texte2", question.secondText, q);
        readText(table, "image", question.picture, q);
        readText(table, "clip", question.clip, q);
        readText(table, "image_reponse", question.answerPicture, q);
        model_.questions.push_back(std::move(question));
    }

    QuizModel& model_;
    Diagnostics& diags_;
};

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void writeKey(std::string& out, const char* key, const std::string& value) {
    out += std::string(key) + " = " + quoted(value) + "\n";
}

void writeOptionalKey(std::string& out, const char* key, const std::string& value) {
    if (!value.empty()) writeKey(out, key, value);
}

std::string quotedList(const std::vector<std::string>& items, const char* separator) {
    std::string out = "[";
    // No separator comes before the first item; an empty vector gives "[]".
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + quoted(items[i]);
    return out + "]";
}

// The tables a TOML text opens, counted without parsing it: [[...]] headers at the start of
// a line and inline tables, outside strings and comments. A text with far more tables than
// a quiz may hold is refused before the parser builds all of them.
size_t countTables(const std::string& t) {
    size_t count = 0;
    bool lineStart = true;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\n') {
            lineStart = true;
            continue;
        }
        // Blank characters leave lineStart as it is, so an indented [[ still counts as being first
        // on its line.
        if (c == ' ' || c == '\t' || c == '\r') continue;
        bool firstOnLine = lineStart;
        lineStart = false;
        // The comment is skipped up to, but not past, its newline, so the next pass resets
        // lineStart.
        if (c == '#') {
            while (i + 1 < t.size() && t[i + 1] != '\n') ++i;
        } else if (c == '"' || c == '\'') {
            size_t ignoredLine = 0;
            // The -1 makes up for the loop's ++i, so scanning resumes exactly where
            // endOfTomlString says the string ends; brackets inside strings are never counted.
            i = endOfTomlString(t, i, ignoredLine) - 1;
        } else if (c == '{') {
            ++count;
        } else if (firstOnLine && c == '[' && i + 1 < t.size() && t[i + 1] == '[') {
            ++count;
            ++i;
        }
    }
    return count;
}

}  // namespace

bool readBackgroundColour(const std::string& text, QuizModel& model) {
    unsigned r = 0, g = 0, b = 0;
    char end = 0;
    // The length check and the trailing %c make sscanf return 3 only when nothing follows the six
    // digits. For example, "#5A5F96" gives 90, 95 and 150.
    if (text.size() != 7 || std::sscanf(text.c_str(), "#%2x%2x%2x%c", &r, &g, &b, &end) != 3) return false;
    model.backRed = static_cast<uint8_t>(r);
    model.backGreen = static_cast<uint8_t>(g);
    model.backBlue = static_cast<uint8_t>(b);
    return true;
}

// Any other mode is written as "?", which readKind refuses when the text is read back.
const char* kindName(int mode) { return mode >= 0 && mode < 4 ? kKinds[mode] : "?"; }

bool readQuizToml(const std::string& text, QuizModel& model, Diagnostics& diags) {
    std::string ascii;
    if (!asciiForTomlParser(text, ascii, diags)) return false;
    // Every table a quiz may hold is a question, so the count is the questions' count.
    if (size_t tables = countTables(ascii); tables > kPackMaxQuestions) {
        diags.error(0, "question", std::to_string(tables) + " questions: " + std::to_string(kPackMaxQuestions) + " au plus");
        return false;
    }
    toml::table root;
    try {
        root = toml::parse(ascii);
    } catch (const toml::parse_error& e) {
        diags.error(0, "", "ligne " + std::to_string(e.source().begin.line) + ": " +
                               std::string(e.description()));
        return false;
    }
    // Only diagnostics added by this read decide the result; entries already in diags do not fail
    // it.
    size_t before = diags.items().size();
    TomlReader(model, diags).readQuiz(root);
    for (size_t i = before; i < diags.items().size(); ++i)
        if (diags.items()[i].isError) return false;
    return true;
}

std::string writeQuizToml(const QuizModel& model) {
    // Quiz-level keys are written even when they are empty, but question keys only when they are
    // non-empty. An absent key reads back as an empty string, so the model is the same either way.
    std::string out = "# Quiz Tamzo (UTF-8). Une table [[question]] par question.\n";
    writeKey(out, "titre", model.title);
    writeKey(out, "auteur", model.author);
    writeKey(out, "explications", model.explanations);
    writeKey(out, "legende_reponse1", model.answer1Label);
    writeKey(out, "legende_reponse2", model.answer2Label);
    writeKey(out, "lien", model.linkText);
    writeKey(out, "pied_de_page", model.footerText);
    writeKey(out, "genre", kindName(model.mode));
    // The answer mode is written as a bare integer. An out-of-range -1 would be written as-is and
    // refused on reading.
    out += "mode_reponse = " + std::to_string(model.answerMode) + "\n";
    char colour[8];
    // The buffer holds "#", six hex digits and the terminating NUL.
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", model.backRed, model.backGreen, model.backBlue);
    writeKey(out, "couleur_fond", colour);
    out += "# Le n-ieme code s'affiche quand n questions sont resolues.\n";
    out += "codes = " + quotedList(model.codes, ",\n  ") + "\n";
    for (const QuizQuestion& q : model.questions) {
        out += "\n[[question]]\n";
        writeKey(out, "enonce", q.prompt);
        // A single answer is written as "reponse" and any other count as a "reponses" list. A
        // question with no answers therefore writes "reponses = []".
        if (q.answers.size() == 1)
            writeKey(out, "reponse", q.answers.front());
        else
            out += "reponses = " + quotedList(q.answers, ", ") + "\n";
        writeOptionalKey(out, "indice", q.hint);
        writeOptionalKey(out, "texte2", q.secondText);
        writeOptionalKey(out, "image", q.picture);
        writeOptionalKey(out, "clip", q.clip);
        writeOptionalKey(out, "image_reponse", q.answerPicture);
    }
    return out;
}
