/*
 * Turns a loaded QuizRecord and the loader's result into "name=value" lines: the result and header
 * fields first, then four lines per node of the question list, then one line per code. The line
 * order is fixed, so dumps of the same record match line for line.
 */
#include "web/record_dump.h"

#include "core/quiz/answer_box_numbers.h"

namespace {

// Name and value are joined as given, without quoting, and each line ends in a bare LF.
void line(std::string& out, const std::string& name, const std::string& value) { out += name + "=" + value + "\n"; }

}  // namespace

std::string dumpQuizRecord(const QuizRecord& rec, PackageLoadResult result) {
    std::string out;
    line(out, "result", std::to_string(result));
    line(out, "mode", std::to_string(rec.mode));
    line(out, "questionCount", std::to_string(rec.questionCount));
    line(out, "answersPerQuestion", std::to_string(rec.answersPerQuestion));
    line(out, "answerMode", std::to_string(rec.answerMode));
    // The three components share one line, for example "colour=255,0,128".
    line(out, "colour", std::to_string(rec.backRed) + "," + std::to_string(rec.backGreen) + "," +
                            std::to_string(rec.backBlue));
    line(out, "title", rec.title);
    line(out, "author", rec.author);
    line(out, "explanations", rec.explanations);
    line(out, "answer1Label", rec.answer1Label);
    line(out, "answer2Label", rec.answer2Label);
    line(out, "linkText", rec.linkText);
    line(out, "footerText", rec.footerText);
    int n = 0;
    for (const QuestionNode* q = rec.firstQuestion; q; q = q->next) {
        // Keys count from 1, so the third node yields q3.answer1 through q3.hint.
        std::string key = "q" + std::to_string(++n) + ".";
        line(out, key + "answer1", q->answer1);
        line(out, key + "answer2", q->answer2);
        line(out, key + "prompt", q->prompt);
        line(out, key + "hint", q->hint);
    }
    // The number of code lines comes from questionCountOf, not from the nodes walked above, so the
    // two parts can differ in length.
    for (int c = 0; c < questionCountOf(rec); ++c) line(out, "code" + std::to_string(c + 1), rec.codes[c]);
    return out;
}
