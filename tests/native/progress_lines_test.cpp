/*
 * Tests for reading a progress file's lines one at a time into a fixed buffer, for deriving the
 * progress file name from an executable path, and for mapping answer boxes to questions and
 * answers. readLines is the shared driver: it points a ProgressReader at a string and calls
 * nextProgressLine once per expected line. Each case lists one more line than the file holds, so
 * it also checks what a read past the end gives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/quiz/progress_lines.h"
#include "core/quiz/answer_box_numbers.h"

namespace {

// Every line the reader gives for a file content, for `count` answer boxes.
std::vector<std::string> readLines(const std::string& content, int count) {
    ProgressReader reader;
    reader.data = reinterpret_cast<const unsigned char*>(content.data());
    reader.size = content.size();
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        char text[kProgressLineSize];
        nextProgressLine(reader, text);
        lines.push_back(text);
        // The position must never pass the end, even on the extra reads after the last line.
        EXPECT_LE(reader.position, content.size());
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(NextProgressLine, LinesOfTheFile) {
    std::string seventy(70, 'x');
    // The cases show the rule: a line's text stops at a CR or after 64 bytes, and an LF alone
    // stays in the text. The reader then skips past the next LF, or to the end if there is none.
    // In the LF-only case, 40 a's, the LF and 23 b's fill 64 bytes. The other 17 b's and their LF
    // are skipped, and "C\n" keeps its LF because no CR follows it.
    struct Case {
        const char* name;
        std::string content;
        Lines lines;
    } cases[] = {
        {"CR LF lines, an empty one", "PARIS\r\n\r\nROME\r\n", {"PARIS", "", "ROME", ""}},
        {"long line cut to 64, next line intact", seventy + "\r\nNEXT\r\n", {std::string(64, 'x'), "NEXT", ""}},
        {"last line without CR LF", "A\r\nB", {"A", "B", ""}},
        {"LF alone does not end the text", "AB\nCD\nEF\r\nGH\r\n", {"AB\nCD\nEF", "GH", ""}},
        {"LF-only lines run on up to 64 bytes", std::string(40, 'a') + "\n" + std::string(40, 'b') + "\nC\n",
         {std::string(40, 'a') + "\n" + std::string(23, 'b'), "C\n", ""}},
        {"CR without LF skips to the end", "A\rB\rC", {"A", ""}},
        {"empty file", "", {"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(readLines(c.content, static_cast<int>(c.lines.size())), c.lines) << c.name;
}

TEST(NextProgressLine, NoDataGivesEmptyTexts) {
    ProgressReader reader;
    reader.size = 10;  // a size without data must not be read
    // Prefilled so that the test sees the call overwrite it with an empty text.
    char text[kProgressLineSize] = "junk";
    nextProgressLine(reader, text);
    EXPECT_STREQ(text, "");
}

TEST(ProgressFileName, FromTheExecutablePath) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Jeux\\quiz.exe", "quiz.txt"},
        {"C:\\Jeux\\mon.quiz.exe", "mon.quiz.txt"},
        {"C:\\dir.d\\quiz", "quiz.txt"},  // no dot in the name: appended, never the executable
        {"quiz.exe", "quiz.txt"},         // no backslash: the whole path is the name
        {"C:\\Jeux\\quiz.", "quiz.txt"},
        {"Z:\\a\\.exe", ".txt"},
    };
    // The name is what follows the last backslash. Everything from its last dot is replaced by
    // .txt, or .txt is appended when it has no dot, so the dot in dir.d is never looked at.
    for (const Case& c : cases) {
        char name[260];
        ASSERT_TRUE(buildProgressFileName(c.path, name, sizeof name)) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
}

TEST(ProgressFileName, NoNameOrNoRoomFails) {
    char name[8] = "junk";
    // A path ending in a backslash has no name: the call fails but still leaves an empty string in
    // the buffer.
    EXPECT_FALSE(buildProgressFileName("C:\\Jeux\\", name, sizeof name));
    EXPECT_STREQ(name, "");
    EXPECT_FALSE(buildProgressFileName("", name, sizeof name));
    EXPECT_FALSE(buildProgressFileName("C:\\abcd.exe", name, sizeof name));  // needs 9 bytes
    EXPECT_TRUE(buildProgressFileName("C:\\abc.exe", name, sizeof name));    // exactly 8
    EXPECT_STREQ(name, "abc.txt");
}

TEST(AnswerBoxNumbers, QuestionAndAnswerOfABox) {
    struct Case {
        int box;
        int perQuestion;
        int question;
        int answer;
    } cases[] = {{1, 1, 1, 1}, {7, 1, 7, 1}, {1, 2, 1, 1}, {2, 2, 1, 2}, {3, 2, 2, 1}, {6, 2, 3, 2}};
    // The cases fit boxes numbered from 1 and grouped perQuestion to a question: box 6 with 2 per
    // question gives (6-1)/2+1 = question 3 and (6-1)%2+1 = answer 2.
    for (const Case& c : cases) {
        EXPECT_EQ(questionOfBox(c.box, c.perQuestion), c.question) << c.box;
        EXPECT_EQ(answerOfBox(c.box, c.perQuestion), c.answer) << c.box;
    }
}

TEST(AnswerBoxNumbers, HostileCountsStayWithinTheRecord) {
    QuizRecord rec{};
    rec.questionCount = 3;
    rec.answersPerQuestion = 2;
    EXPECT_EQ(answerBoxCount(rec), 6);
    // An answer count of 0 counts as 1, so 3 questions still give 3 boxes.
    rec.answersPerQuestion = 0;
    EXPECT_EQ(answerBoxCount(rec), 3);
    // A question count above 96 is capped at 96, and a negative one below gives no boxes at all.
    rec.questionCount = 1000;
    EXPECT_EQ(questionCountOf(rec), 96);
    rec.questionCount = -1;
    EXPECT_EQ(answerBoxCount(rec), 0);
}

}  // namespace
