/*
 * Rewrites a quiz read from a package so that build will accept it. First it keeps only the first
 * kPackMaxQuestions questions and as many codes as there are questions left. Then mendText
 * rewrites every text in place and cuts it to its field's limit, warning under the question and
 * field. Last, a UTF-8 copy of the result goes through the same validateQuiz that build runs, and
 * its errors decide the result.
 */
#include "pack/lib/unpack_mend.h"

#include "pack/lib/cp1252.h"
#include "pack/lib/quiz_check.h"

namespace {

// The five bytes that have no character in Windows-1252.
bool isUndefinedByte(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// One text as build takes it in its field: a '?' for a byte without a character, a space for
// a control character (line breaks kept where the field has lines), cut to its limit.
void mendText(std::string& text, int q, const std::string& field, size_t limit, bool lines, Diagnostics& diags) {
    // The flags make each field warn at most once per kind of change, however many bytes were
    // replaced.
    bool undefined = false, control = false;
    for (char& c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        // Tab counts as a line break here, so it is kept only in fields that have lines; elsewhere
        // it becomes a space.
        bool lineBreak = b == '\r' || b == '\n' || b == '\t';
        if (isUndefinedByte(b)) {
            c = '?';
            undefined = true;
        } else if ((b < 0x20 || b == 0x7F) && !(lines && lineBreak)) {
            c = ' ';
            control = true;
        }
    }
    if (undefined) diags.warning(q, field, "octet sans caractere en Windows-1252 remplace par ?");
    if (control) diags.warning(q, field, "caractere de controle remplace par une espace");
    // The limit is in Windows-1252 bytes and is applied after replacement, which swaps one byte
    // for one; a 12-byte text with a limit of 10 warns "12 octets coupes a 10".
    if (text.size() > limit) {
        diags.warning(q, field, std::to_string(text.size()) + " octets coupes a " + std::to_string(limit));
        text.resize(limit);
    }
}

}  // namespace

void convertTextsToUtf8(QuizModel& quiz) {
    for (std::string* text : {&quiz.title, &quiz.author, &quiz.explanations, &quiz.answer1Label, &quiz.answer2Label,
                              &quiz.linkText, &quiz.footerText})
        *text = cp1252ToUtf8(*text);
    for (std::string& code : quiz.codes) code = cp1252ToUtf8(code);
    for (QuizQuestion& q : quiz.questions) {
        for (std::string& answer : q.answers) answer = cp1252ToUtf8(answer);
        for (std::string* text : {&q.prompt, &q.hint, &q.secondText}) *text = cp1252ToUtf8(*text);
    }
}

bool mendForBuild(QuizModel& quiz, Diagnostics& diags) {
    if (quiz.questions.size() > static_cast<size_t>(kPackMaxQuestions)) {
        diags.warning(0, "question", std::to_string(quiz.questions.size()) + " questions: seules les " +
                                         std::to_string(kPackMaxQuestions) + " premieres sont gardees");
        quiz.questions.resize(kPackMaxQuestions);
    }
    // Codes are compared with the question count after trimming: with 5 questions kept and 7
    // codes, the last two codes go.
    if (quiz.codes.size() > quiz.questions.size()) {
        diags.warning(0, "codes", std::to_string(quiz.codes.size()) + " codes: seuls les " +
                                      std::to_string(quiz.questions.size()) + " premiers sont gardes");
        quiz.codes.resize(quiz.questions.size());
    }
    struct Text {
        std::string* text;
        const char* field;
        size_t limit;
        bool lines;
    } texts[] = {
        {&quiz.title, "titre", kPackMaxText, false},
        {&quiz.author, "auteur", kPackMaxText, false},
        {&quiz.explanations, "explications", kPackMaxText, true},
        {&quiz.answer1Label, "legende_reponse1", kPackMaxText, false},
        {&quiz.answer2Label, "legende_reponse2", kPackMaxText, false},
        {&quiz.linkText, "lien", kPackMaxLink, false},
        {&quiz.footerText, "pied_de_page", kPackMaxFooter, false},
    };
    for (const Text& t : texts) mendText(*t.text, 0, t.field, t.limit, t.lines, diags);
    for (size_t n = 0; n < quiz.codes.size(); ++n)
        mendText(quiz.codes[n], 0, "codes[" + std::to_string(n + 1) + "]", kPackMaxText, false, diags);
    // Questions are numbered from 1 in warnings; 0 marks the fields of the whole quiz.
    for (size_t i = 0; i < quiz.questions.size(); ++i) {
        QuizQuestion& question = quiz.questions[i];
        int q = static_cast<int>(i) + 1;
        const char* answerField = question.answers.size() == 1 ? "reponse" : "reponses";
        for (std::string& answer : question.answers) mendText(answer, q, answerField, kPackMaxText, false, diags);
        mendText(question.prompt, q, "enonce", kPackMaxText, true, diags);
        mendText(question.hint, q, "indice", kPackMaxText, true, diags);
        mendText(question.secondText, q, "texte2", kPackMaxText, true, diags);
    }
    // What is left is checked as build checks it (on the same Windows-1252 bytes, as UTF-8).
    QuizModel asWritten = quiz;
    convertTextsToUtf8(asWritten);
    // A separate Diagnostics keeps earlier errors in diags from deciding the result and lets only
    // the check's errors, not its warnings, be copied.
    Diagnostics check(diags.file());
    validateQuiz(asWritten, check);
    bool builds = !check.hasErrors();
    for (const Diagnostic& d : check.items())
        if (d.isError) diags.error(d.question, d.field, d.message);
    return builds;
}
