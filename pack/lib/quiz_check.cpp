/*
 * Checks an author's quiz model field by field and returns a copy whose texts are converted to
 * Windows-1252, reporting every problem to a Diagnostics as an error or a warning. validateQuiz
 * builds a fresh QuizChecker around the caller's Diagnostics and runs check once. check copies the
 * source, then goes through the options, each top-level text, the question count, each question,
 * the codes and finally text fit, in that order. Every text passes through text(), which converts
 * it and enforces separators, control characters and byte limits. Checks go on after an error, so
 * one run reports all problems.
 */
#include "pack/lib/quiz_check.h"

#include "pack/lib/cp1252.h"
#include "pack/lib/text_fit.h"
#include "pack/lib/typing_warnings.h"

namespace {

// Decides only whether CR, LF and tab may appear in a field; every other control byte is refused
// in both cases.
enum class LineBreaks { refused, allowed };

// Holds nothing but a reference to the caller's Diagnostics, so it must not outlive them.
class QuizChecker {
public:
    explicit QuizChecker(Diagnostics& diags) : diags_(diags) {}

    QuizModel check(const QuizModel& source) {
        // Starting from a full copy lets fields not checked as text (mode, answer mode, media
        // paths) pass through unchanged; only texts are replaced by their converted bytes.
        QuizModel out = source;
        checkOptions(source);
        out.title = text(0, "titre", source.title, kPackMaxText, LineBreaks::refused);
        out.author = text(0, "auteur", source.author, kPackMaxText, LineBreaks::refused);
        out.explanations = text(0, "explications", source.explanations, kPackMaxText, LineBreaks::allowed);
        out.answer1Label = text(0, "legende_reponse1", source.answer1Label, kPackMaxText, LineBreaks::refused);
        out.answer2Label = text(0, "legende_reponse2", source.answer2Label, kPackMaxText, LineBreaks::refused);
        out.linkText = text(0, "lien", source.linkText, kPackMaxLink, LineBreaks::refused);
        out.footerText = text(0, "pied_de_page", source.footerText, kPackMaxFooter, LineBreaks::refused);
        checkQuestionCount(source);
        // out is a copy of source, so out.questions has the same size and index i is in range;
        // questions are numbered from 1 in diagnostics, and 0 elsewhere stands for the quiz as a
        // whole.
        for (size_t i = 0; i < source.questions.size(); ++i)
            out.questions[i] = question(source, static_cast<int>(i) + 1);
        // Runs after the questions because the number of codes expected is the number of
        // questions.
        checkCodes(source, out);
        // Fit is measured on the converted Windows-1252 texts in out, not on the UTF-8 source.
        warnAboutTextFit(out, diags_);
        return out;
    }

private:
    void checkOptions(const QuizModel& source) {
        if (source.mode < 0 || source.mode > 3) diags_.error(0, "genre", "doit etre texte, images, audio ou video");
        if (source.answerMode < 0 || source.answerMode > 6)
            diags_.error(0, "mode_reponse", "doit etre un nombre de 0 a 6");
    }

    void checkQuestionCount(const QuizModel& source) {
        size_t count = source.questions.size();
        // Neither error stops the check, so the other fields of an empty or oversized quiz are
        // still reported.
        if (count == 0) diags_.error(0, "question", "aucune question: ajouter des tables [[question]]");
        if (count > kPackMaxQuestions)
            diags_.error(0, "question", std::to_string(count) + " questions: " +
                                            std::to_string(kPackMaxQuestions) + " au plus");
    }

    QuizQuestion question(const QuizModel& source, int q) {
        const QuizQuestion& in = source.questions[q - 1];
        QuizQuestion out = in;
        // The field named in messages about one answer follows its question's count; the count
        // error itself always names "reponses".
        const char* answerField = in.answers.size() == 1 ? "reponse" : "reponses";
        // Every question must have as many answers as question 1; e.g. question 1 with 2 answers
        // and question 4 with 1 gives "1 reponse(s) alors que la question 1 en a 2". front() is
        // reached only inside the loop, so only when questions is not empty.
        if (in.answers.empty() || in.answers.size() > 2)
            diags_.error(q, "reponses", "1 ou 2 reponses, pas " + std::to_string(in.answers.size()));
        else if (in.answers.size() != source.questions.front().answers.size())
            diags_.error(q, "reponses", std::to_string(in.answers.size()) +
                                            " reponse(s) alors que la question 1 en a " +
                                            std::to_string(source.questions.front().answers.size()));
        // Loops over out's copy, so each answer is replaced in place by its converted bytes.
        for (std::string& answer : out.answers) {
            bool converted = true;
            answer = text(q, answerField, answer, kPackMaxText, LineBreaks::refused, &converted);
            // An answer that did not convert is already refused, and is not empty for that.
            if (!converted) continue;
            // Emptiness is judged on normalizedAnswer's form, so an answer that has bytes but
            // normalizes to nothing is still refused; typing and length warnings apply only to
            // answers that pass.
            if (normalizedAnswer(answer).empty())
                diags_.error(q, answerField, "reponse vide");
            else {
                warnAboutTyping(answer, q, answerField, diags_);
                warnAboutAnswerLength(answer, source.mode, q, answerField, diags_);
            }
        }
        out.prompt = text(q, "enonce", in.prompt, kPackMaxText, LineBreaks::allowed);
        out.hint = text(q, "indice", in.hint, kPackMaxText, LineBreaks::allowed);
        out.secondText = text(q, "texte2", in.secondText, kPackMaxText, LineBreaks::allowed);
        // Receives the unconverted question: only whether hint and secondText are empty matters
        // there.
        checkExtraTexts(source.mode, source.answerMode, q, in);
        return out;
    }

    // kind is the quiz's mode, 0 being a text quiz. Gives warnings only, never errors, and several
    // can fire for one hint: for instance one for a text quiz's hint and another when the mode
    // carries no hint at all.
    void checkExtraTexts(int kind, int answerMode, int q, const QuizQuestion& in) {
        std::string mode = "mode_reponse " + std::to_string(answerMode);
        // Rows of a text quiz have no hint line: whatever the answer mode, nothing shows it.
        bool textQuiz = kind == 0;
        if (textQuiz && answerModeShowsHint(answerMode) && !in.hint.empty())
            diags_.warning(q, "indice", "jamais affiche: un quiz de texte n'a pas de ligne d'indice");
        // In picture, audio and video quizzes, a mode that shows the hint with none given leaves
        // that line blank.
        if (!textQuiz && answerModeShowsHint(answerMode) && in.hint.empty())
            diags_.warning(q, "indice", "vide alors que le " + mode + " l'affiche");
        if (!answerModeCarriesHint(answerMode) && !in.hint.empty())
            diags_.warning(q, "indice", "ignore: le " + mode + " n'a pas d'indice");
        if (!answerModeCarriesSecondText(answerMode) && !in.secondText.empty())
            diags_.warning(q, "texte2", "ignore: seuls les modes de reponse 3 et 6 l'emportent");
    }

    // Extra codes are an error; missing ones are only warned about. E.g. 5 questions with 3 codes:
    // out.codes gets 5 entries, the last two empty, and the warning says "code vide pour 4, 5".
    void checkCodes(const QuizModel& source, QuizModel& out) {
        size_t count = source.questions.size();
        if (source.codes.size() > count)
            diags_.error(0, "codes", std::to_string(source.codes.size()) + " codes pour " +
                                         std::to_string(count) + " questions: un code par nombre de questions resolues");
        // Drops codes past the question count and pads missing ones with empty strings, so
        // out.codes always holds one entry per question.
        out.codes.resize(count);
        for (size_t n = 0; n < count && n < source.codes.size(); ++n) {
            std::string field = "codes[" + std::to_string(n + 1) + "]";
            out.codes[n] = text(0, field.c_str(), source.codes[n], kPackMaxText, LineBreaks::refused);
        }
        std::string empty;
        for (size_t n = 0; n < count; ++n)
            if (out.codes[n].empty()) empty += (empty.empty() ? "" : ", ") + std::to_string(n + 1);
        if (!empty.empty())
            diags_.warning(0, "codes", "code vide pour " + empty +
                                           " question(s) resolue(s): la case du code restera vide");
    }

    // Converts one text to Windows-1252 and checks what the package format allows in a field.
    std::string text(int q, const char* field, const std::string& utf8, size_t maxBytes, LineBreaks breaks,
                     bool* convertedOk = nullptr) {
        // On failure the converter's problem is reported and the field comes back empty; the
        // checks below run only on converted bytes.
        Cp1252Result converted = utf8ToCp1252(utf8);
        // Set before the early return, so the caller learns of a failed conversion even though the
        // error is already reported.
        if (convertedOk) *convertedOk = converted.ok;
        if (!converted.ok) {
            diags_.error(q, field, converted.problem);
            return {};
        }
        const std::string& bytes = converted.bytes;
        if (bytes.find('|') != std::string::npos)
            diags_.error(q, field, "le caractere | separe les champs du quiz: il est interdit ici");
        for (unsigned char c : bytes) {
            bool lineBreak = c == '\r' || c == '\n' || c == '\t';
            // Reports only the first offending byte, giving at most one such message per field;
            // DEL counts as a control byte, and tab is allowed only alongside line breaks.
            if ((c < 0x20 || c == 0x7F) && !(lineBreak && breaks == LineBreaks::allowed)) {
                diags_.error(q, field, "caractere de controle " + nameOfCodePoint(c) + " interdit ici");
                break;
            }
        }
        // The limit counts Windows-1252 bytes, not UTF-8 ones: "é" is one byte here but two in the
        // source.
        if (bytes.size() > maxBytes)
            diags_.error(q, field, std::to_string(bytes.size()) + " octets en Windows-1252: " +
                                       std::to_string(maxBytes) + " au plus");
        // Returned even when separator, control or length errors were reported; only a failed
        // conversion empties the field.
        return bytes;
    }

    Diagnostics& diags_;
};

}  // namespace

// A new checker for each call, so nothing carries over from one validation to the next.
QuizModel validateQuiz(const QuizModel& source, Diagnostics& diags) { return QuizChecker(diags).check(source); }
