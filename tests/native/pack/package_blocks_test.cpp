#include <gtest/gtest.h>

#include "quiz/expand_block.h"
#include "tools/lzw_compress.h"
#include "tools/pack/package_blocks.h"

namespace {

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
    const std::string head = "\0\x02\x02\x02Titre|Moi|Expl|L1|L2|a1|b1|p1|a2|b2|p2|"s;
    struct Case {
        int answerMode;
        std::string tail;
    } cases[] = {
        {3, "\x03h1|s1|h2|s2|\x01\x02\x03"s},
        {2, "\x02h1|h2|\x01\x02\x03"s},
        {5, "\x05\x01\x02\x03"s},  // no per-question section: the colour follows at once
        {0, "\x00\x01\x02\x03"s},
    };
    for (const Case& c : cases) EXPECT_EQ(questionBlock(twoQuestionQuiz(c.answerMode)), head + c.tail) << c.answerMode;
    EXPECT_EQ(codeBlock(twoQuestionQuiz(0)), "C1\r\n\r\n");
    EXPECT_EQ(linkBlock(twoQuestionQuiz(0)), "\0\0lien|pied|"s);
}

TEST(PackageBlocks, ScramblingKeepsByteZeroAndRestartsTheKeyEvery21Bytes) {
    std::vector<uint8_t> block(30, 0);
    scrambleBlock(block);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 'Y');
    EXPECT_EQ(block[21], 'r');
    EXPECT_EQ(block[22], 'Y');
    scrambleBlock(block);
    EXPECT_EQ(block, std::vector<uint8_t>(30, 0));
}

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
        ASSERT_TRUE(readLinkBlock(package.link.data(), package.link.size(), back, problem)) << problem;
        EXPECT_EQ(questionBlock(back), questionBlock(quiz));
        EXPECT_EQ(codeBlock(back), codeBlock(quiz));
        EXPECT_EQ(linkBlock(back), linkBlock(quiz));
    }
}

TEST(PackageBlocks, BlocksBeyondThePlayersLimitsAreRefused) {
    QuizModel link = twoQuestionQuiz(0);
    link.linkText = "qwertyuiopasdfghjklzxcvb";                       // 24: allowed alone
    link.footerText = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM!?;:.,";  // 42: allowed alone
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
    std::string full = questionBlock(twoQuestionQuiz(3));
    for (size_t cut = 0; cut < full.size(); ++cut) {
        QuizModel back;
        bool scrambled = false;
        std::string problem;
        EXPECT_FALSE(readQuestionBlock(lzwCompress(full.substr(0, cut)), back, scrambled, problem)) << cut;
    }
    CompressedPackage package;
    std::string problem;
    ASSERT_TRUE(compressPackage(twoQuestionQuiz(6), true, package, problem));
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
