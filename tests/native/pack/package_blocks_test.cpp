/*
 * Checks the byte layout of the three blocks the packer writes for a quiz (question text, codes
 * and link) and that they survive compression, scrambling and reading on both sides.
 * twoQuestionQuiz gives a small quiz with every field set. The text functions give each block's
 * raw text, compressPackage turns a quiz into stored blocks, and the read functions take them back
 * into a QuizModel. A second path expands the stored blocks with expandBlock and feeds them to the
 * player's parse functions, so packer and player are held to one format.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/quiz/expand_block.h"
#include "core/quiz/package_parse.h"
#include "pack/lib/lzw_compress.h"
#include "pack/lib/package_blocks.h"

namespace {

// Every text is distinct, so a field written in the wrong place shows in the expected text; the
// second code is empty to put an empty line in the code block, and only the answer mode is left to
// the caller.
QuizModel twoQuestionQuiz(int answerMode) {
    QuizModel quiz;
    quiz.mode = 1;
    quiz.answerMode = answerMode;
    quiz.title = "Titre";
    quiz.author = "Moi";
    quiz.explanations = "Expl";
    quiz.answer1Label = "L1";
    quiz.answer2Label = "L2";
    quiz.linkText = "lien";
    quiz.footerText = "pied";
    quiz.backRed = 1;
    quiz.backGreen = 2;
    quiz.backBlue = 3;
    quiz.questions = {{{"a1", "b1"}, "p1", "h1", "s1", "", "", ""}, {{"a2", "b2"}, "p2", "h2", "s2", "", "", ""}};
    quiz.codes = {"C1", ""};
    return quiz;
}

TEST(PackageBlocks, QuestionBlockHasTheLayoutThePlayerReads) {
    using namespace std::string_literals;
    // The part shared by every answer mode: a zero byte, three bytes of value 2, then the quiz
    // texts and each question's answers and prompt, each ended by '|'.
    const std::string head = "\0\x02\x02\x02Titre|Moi|Expl|L1|L2|a1|b1|p1|a2|b2|p2|"s;
    // Each tail starts with the answer mode byte; mode 3 then gives hint and second text per
    // question, mode 2 only the hint, modes 5 and 0 nothing, and every tail ends with the bytes 1,
    // 2, 3 from backRed, backGreen and backBlue.
    struct Case {
        int answerMode;
        std::string tail;
    } cases[] = {
        {3, "\x03h1|s1|h2|s2|\x01\x02\x03"s},
        {2, "\x02h1|h2|\x01\x02\x03"s},
        {5, "\x05\x01\x02\x03"s},  // no per-question section: the colour follows at once
        {0, "\x00\x01\x02\x03"s},
    };
    for (const Case& c : cases) EXPECT_EQ(questionBlockText(twoQuestionQuiz(c.answerMode)), head + c.tail) << c.answerMode;
    // Every code is followed by CRLF, so C1 and an empty code give "C1\r\n\r\n"; the link block is
    // two zero bytes, then link text and footer, each ended by '|'.
    EXPECT_EQ(codeBlockText(twoQuestionQuiz(0)), "C1\r\n\r\n");
    EXPECT_EQ(linkBlockText(twoQuestionQuiz(0)), "\0\0lien|pied|"s);
}

TEST(PackageBlocks, ScramblingKeepsByteZeroAndRestartsTheKeyEvery21Bytes) {
    // Byte 0 stays 0 while bytes 1 and 22 come out equal, so the pattern restarts every 21 bytes
    // counted from byte 1. Scrambling twice gives the zeros back, which lets the same call
    // unscramble.
    std::vector<uint8_t> block(30, 0);
    scrambleBlock(block);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 'Y');
    EXPECT_EQ(block[21], 'r');
    EXPECT_EQ(block[22], 'Y');
    scrambleBlock(block);
    EXPECT_EQ(block, std::vector<uint8_t>(30, 0));
}

// Round trip through compressPackage and the packer's readers, for both scramble settings.
// readQuestionBlock reports whether the block was scrambled, and that flag is then passed to
// readCodeBlock. Quizzes are compared through their block texts, which hold every field written.
TEST(PackageBlocks, CompressedPackageReadsBackTheSameQuiz) {
    for (bool scramble : {false, true}) {
        QuizModel quiz = twoQuestionQuiz(3);
        CompressedPackage package;
        std::string problem;
        ASSERT_TRUE(compressPackage(quiz, scramble, package, problem)) << problem;

        QuizModel back;
        bool scrambled = false;
        ASSERT_TRUE(readQuestionBlock(package.questions, back, scrambled, problem)) << problem;
        EXPECT_EQ(scrambled, scramble);
        ASSERT_TRUE(readCodeBlock(package.codes, scrambled, back, problem)) << problem;
        // The link block is read from raw bytes with no scramble flag, and the player-side test
        // below also expands it without unscrambling.
        ASSERT_TRUE(readLinkBlock(package.link.data(), package.link.size(), back, problem)) << problem;
        EXPECT_EQ(questionBlockText(back), questionBlockText(quiz));
        EXPECT_EQ(codeBlockText(back), codeBlockText(quiz));
        EXPECT_EQ(linkBlockText(back), linkBlockText(quiz));
    }
}

// Expands a stored block as the player does, unscrambling first when asked.
std::string expandedAsThePlayerDoes(std::vector<uint8_t> stored, bool scrambled) {
    // stored is taken by value, so unscrambling in place leaves the caller's package untouched.
    if (scrambled) scrambleBlock(stored.data(), stored.size());
    uint8_t* data = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(expandBlock(stored.data(), static_cast<uint32_t>(stored.size()), &data, &length), kExpandOk);
    // The expanded length counts two bytes that are dropped here; a 12-byte expansion, for
    // example, gives a 10-character string.
    std::string out(reinterpret_cast<char*>(data), length - 2);
    freeExpandedBlock(data);
    return out;
}

TEST(PackageBlocks, ThePlayersParserReadsWhatThePackerWrites) {
    QuizModel quiz = twoQuestionQuiz(3);
    // A byte above 0x7F in the title checks that single-byte text passes through packer and player
    // unchanged.
    quiz.title = "Qu\xE9bec";  // Windows-1252
    CompressedPackage package;
    std::string problem;
    ASSERT_TRUE(compressPackage(quiz, true, package, problem)) << problem;
    // The record gets its defaults before the blocks are parsed into it: link first, then
    // questions, then codes.
    auto rec = std::make_unique<QuizRecord>();
    setRecordDefaults(*rec);
    std::string link = expandedAsThePlayerDoes({package.link.begin(), package.link.end()}, false);
    std::string questions = expandedAsThePlayerDoes(package.questions, true);
    std::string codes = expandedAsThePlayerDoes(package.codes, true);
    parseLinkBlock(reinterpret_cast<const uint8_t*>(link.data()), link.size(), *rec);
    parseQuestionBlock(reinterpret_cast<const uint8_t*>(questions.data()), questions.size(), *rec);
    parseCodeBlock(reinterpret_cast<const uint8_t*>(codes.data()), codes.size(), *rec);

    EXPECT_STREQ(rec->linkText, "lien");
    EXPECT_STREQ(rec->footerText, "pied");
    EXPECT_STREQ(rec->title, "Qu\xE9bec");
    EXPECT_EQ(rec->mode, 1);
    EXPECT_EQ(rec->questionCount, 2);
    EXPECT_EQ(rec->answersPerQuestion, 2);
    EXPECT_EQ(rec->answerMode, 3);
    // Index 2 gives the question with answer b2, so questionAt counts from 1.
    EXPECT_STREQ(questionAt(*rec, 2)->answer2, "b2");
    EXPECT_STREQ(questionAt(*rec, 2)->prompt, "p2");
    EXPECT_STREQ(questionAt(*rec, 2)->hint, "h2");
    EXPECT_STREQ(rec->codes[0], "C1");
    EXPECT_EQ(rec->backRed, 1);
    EXPECT_EQ(rec->backGreen, 2);
    EXPECT_EQ(rec->backBlue, 3);
}

TEST(PackageBlocks, BlocksBeyondThePlayersLimitsAreRefused) {
    QuizModel link = twoQuestionQuiz(0);
    // Link text and footer pass when each is set alone; set together in one quiz they are refused
    // with a message naming both fields.
    link.linkText = "qwertyuiopasdfghjklzxcvb";                       // 24: allowed alone
    link.footerText = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM!?;:.,";  // 42: allowed alone
    // 96 questions with five 259-byte texts each, 124,320 bytes of text in all, must be refused as
    // too large for the question block.
    QuizModel big = twoQuestionQuiz(3);
    big.questions.resize(96, big.questions[0]);
    for (size_t i = 0; i < big.questions.size(); ++i)
        for (std::string* t : {&big.questions[i].prompt, &big.questions[i].hint, &big.questions[i].secondText,
                               &big.questions[i].answers[0], &big.questions[i].answers[1]})
            *t = std::string(259, static_cast<char>('a' + i % 26));
    struct Case {
        const QuizModel& quiz;
        const char* message;
    } cases[] = {{link, "lien et pied_de_page"}, {big, "bloc des questions"}};
    for (const Case& c : cases) {
        CompressedPackage package;
        std::string problem;
        EXPECT_FALSE(compressPackage(c.quiz, true, package, problem));
        EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
    }
}

TEST(PackageBlocks, TruncatedOrDamagedBlocksAreRefusedWithoutReadingPastThem) {
    std::string full = questionBlockText(twoQuestionQuiz(3));
    // Every prefix of a valid block text, from empty to one byte short, is compressed again and
    // must be refused.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        QuizModel back;
        bool scrambled = false;
        std::string problem;
        EXPECT_FALSE(readQuestionBlock(lzwCompress(full.substr(0, cut)), back, scrambled, problem)) << cut;
    }
    CompressedPackage package;
    std::string problem;
    ASSERT_TRUE(compressPackage(twoQuestionQuiz(6), true, package, problem));
    // Every single-bit flip of every stored byte of a block is read; the result is ignored, so
    // only a crash fails the test.
    for (size_t i = 0; i < package.questions.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> damaged = package.questions;
            damaged[i] ^= static_cast<uint8_t>(1 << bit);
            QuizModel back;
            bool scrambled = false;
            readQuestionBlock(damaged, back, scrambled, problem);  // any result, no fault
        }
}

}  // namespace
