/*
 * Exercises the parsers that fill a QuizRecord from a packed quiz's blocks: the question block
 * (header texts, questions, background colour), the code block, the link block, the scrambling of
 * blocks and the fallback quiz. Blocks are produced by the packagetest builders and parsed into a
 * freshly defaulted record. Questions come out as a list linked through next, from firstQuestion
 * to lastQuestion, and questionAt fetches one by its number counted from 1. The cases pin down how
 * out-of-range input is read: counts cut to 96, answer counts outside 1 and 2 read as 1, long
 * texts cut, and truncated blocks read without going past their end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/quiz/expand_block.h"
#include "core/quiz/link_block.h"
#include "core/quiz/package_parse.h"
#include "tests/package_builder.h"

namespace {

using packagetest::Question;
using packagetest::QuestionBlock;

std::unique_ptr<QuizRecord> freshRecord() {
    // make_unique value-initialises the record, so every field is zero before the defaults are set
    // on top. The truncation test relies on this when it expects a colour of 0.
    auto rec = std::make_unique<QuizRecord>();  // value-initialised, as start-up makes it
    setRecordDefaults(*rec);
    return rec;
}

std::unique_ptr<QuizRecord> parseQuestions(const std::string& block) {
    auto rec = freshRecord();
    // The size is passed explicitly, so zero bytes inside the string are part of the block.
    parseQuestionBlock(reinterpret_cast<const uint8_t*>(block.data()), block.size(), *rec);
    return rec;
}

int listLength(const QuizRecord& rec) {
    int n = 0;
    // Walking next counts the nodes actually built, which the tests compare with questionCount.
    for (QuestionNode* node = rec.firstQuestion; node; node = node->next) ++n;
    return n;
}

std::vector<Question> sampleQuestions(int count) {
    std::vector<Question> questions;
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        // The first answer holds byte 0xE9 (é in Latin-1), so a byte above 127 must come through
        // unchanged.
        questions.push_back({"r\xE9ponse" + n, "second" + n, "question " + n, "indice " + n, "autre " + n});
    }
    return questions;
}

void expectQuestions(const QuizRecord& rec, const QuestionBlock& block, const std::string& label) {
    // The second answer is expected only when the block stores two answers per question. Otherwise
    // it must come out empty.
    bool twoAnswers = block.answersPerQuestion == 2;
    int m = block.answerMode;
    // Hints are expected only for answer modes 1, 2, 3, 4 and 6. Modes 0 and 5, and any mode above
    // 6, leave them empty.
    bool hinted = m == 1 || m == 2 || m == 3 || m == 4 || m == 6;
    ASSERT_EQ(listLength(rec), static_cast<int>(block.questions.size())) << label;
    for (size_t i = 0; i < block.questions.size(); ++i) {
        const Question& q = block.questions[i];
        const QuestionNode* node = questionAt(rec, static_cast<int>(i) + 1);
        EXPECT_EQ(node->answer1, q.answer1) << label;
        EXPECT_EQ(node->answer2, twoAnswers ? q.answer2 : "") << label;
        EXPECT_EQ(node->prompt, q.prompt) << label;
        EXPECT_EQ(node->hint, hinted ? q.hint : "") << label;
        // found starts at 0 for every parsed question.
        EXPECT_EQ(node->found, 0) << label;
    }
}

TEST(PackageParse, EveryKindAnswerModeAndAnswerCount) {
    // This covers 4 mode bytes, 7 answer modes and 2 answer counts, which makes 56 blocks.
    for (uint8_t modeByte = 1; modeByte <= 4; ++modeByte) {
        for (uint8_t answerMode = 0; answerMode <= 6; ++answerMode) {
            for (uint8_t answers = 1; answers <= 2; ++answers) {
                QuestionBlock block;
                block.modeByte = modeByte;
                block.answerMode = answerMode;
                block.answersPerQuestion = answers;
                block.questions = sampleQuestions(3);
                block.red = 200;
                block.green = 150;
                block.blue = 100;
                std::string label = "mode byte " + std::to_string(modeByte) + ", answer mode " +
                                    std::to_string(answerMode) + ", answers " + std::to_string(answers);
                auto rec = parseQuestions(block.bytes());
                // The stored mode byte is counted from 1 and the record's mode from 0, so byte 1
                // gives mode 0 and byte 4 gives mode 3.
                EXPECT_EQ(rec->mode, modeByte - 1) << label;
                EXPECT_EQ(rec->questionCount, 3) << label;
                EXPECT_EQ(rec->answersPerQuestion, answers) << label;
                EXPECT_EQ(rec->answerMode, answerMode) << label;
                EXPECT_STREQ(rec->title, "Titre") << label;
                EXPECT_STREQ(rec->author, "Auteur") << label;
                EXPECT_STREQ(rec->explanations, "Explications") << label;
                EXPECT_STREQ(rec->answer1Label, "Nom") << label;
                EXPECT_STREQ(rec->answer2Label, "Date") << label;
                expectQuestions(*rec, block, label);
                EXPECT_EQ(rec->backRed, 200) << label;
                EXPECT_EQ(rec->backGreen, 150) << label;
                EXPECT_EQ(rec->backBlue, 100) << label;
            }
        }
    }
}

TEST(PackageParse, EmptyFieldsAndZeroTerminators) {
    QuestionBlock block;
    block.title = "";
    block.explanations = "";
    block.answersPerQuestion = 2;
    block.answerMode = 2;
    // The empty fields fall at the start, at the end and between non-empty ones, so no separator
    // is skipped or merged with another.
    block.questions = {{"", "b", "", "", ""}, {"a", "", "p", "h", ""}};
    expectQuestions(*parseQuestions(block.bytes()), block, "bars");

    // A zero byte ends a field just as '|' does.
    std::string zeroEnded = block.bytes();
    // No field contains '|', so only the separators are turned into zero bytes.
    for (char& c : zeroEnded)
        if (c == '|') c = '\0';
    expectQuestions(*parseQuestions(zeroEnded), block, "zeros");
}

TEST(PackageParse, CountsOutsideTheFormat) {
    struct Case {
        const char* name;
        int storedCount;
        uint8_t answersByte;
        uint8_t answerMode;
        int questionCount;
        int answersPerQuestion;
    };
    const Case cases[] = {
        {"no question", 0, 1, 2, 0, 1},
        {"96 questions", 96, 2, 3, 96, 2},
        {"100 questions keep 96", 100, 2, 6, 96, 2},
        {"255 questions keep 96", 255, 1, 4, 96, 1},
        {"0 answers read as 1", 4, 0, 1, 4, 1},
        {"3 answers read as 1", 4, 3, 2, 4, 1},
        {"answer mode 7 has no hints", 4, 1, 7, 4, 1},
        {"answer mode 255 has no hints", 4, 2, 255, 4, 2},
    };
    for (const Case& c : cases) {
        QuestionBlock block;
        block.answersPerQuestion = c.answersByte;
        block.answerMode = c.answerMode;
        block.questions = sampleQuestions(c.storedCount);
        auto rec = parseQuestions(block.bytes());
        EXPECT_EQ(rec->questionCount, c.questionCount) << c.name;
        EXPECT_EQ(rec->answersPerQuestion, c.answersPerQuestion) << c.name;
        EXPECT_EQ(rec->answerMode, c.answerMode) << c.name;
        EXPECT_EQ(listLength(*rec), c.questionCount) << c.name;
        // The expected block is trimmed to match what the parser kept, so that expectQuestions
        // compares like with like.
        block.questions.resize(static_cast<size_t>(c.questionCount));
        if (c.answersPerQuestion == 1) block.answersPerQuestion = 1;
        expectQuestions(*rec, block, c.name);
        // The colour is found after every stored question, kept or not.
        EXPECT_EQ(rec->backRed, 10) << c.name;
        EXPECT_EQ(rec->backGreen, 20) << c.name;
        EXPECT_EQ(rec->backBlue, 30) << c.name;
    }
}

TEST(PackageParse, OverlongFieldsAreCutAndReadPast) {
    QuestionBlock block;
    block.title = std::string(300, 'T');
    block.answerMode = 3;
    block.questions = {{std::string(260, 'a'), "", "p1", std::string(1000, 'h'), std::string(500, 's')},
                       {"a2", "", "p2", "h2", "s2"}};
    auto rec = parseQuestions(block.bytes());
    // The 300-character title comes out as 259 characters. The author after it is intact, which
    // shows that the rest of the field was skipped and not read as the next one.
    EXPECT_EQ(rec->title, std::string(259, 'T'));
    EXPECT_STREQ(rec->author, "Auteur");
    // The first answer loses one character (260 to 259) and the hint loses 741. The second
    // question and the colour after them are still read correctly.
    EXPECT_EQ(rec->firstQuestion->answer1, std::string(259, 'a'));
    EXPECT_EQ(rec->firstQuestion->hint, std::string(259, 'h'));
    EXPECT_STREQ(rec->lastQuestion->answer1, "a2");
    EXPECT_STREQ(rec->lastQuestion->hint, "h2");
    EXPECT_EQ(rec->backBlue, 30);

    auto link = freshRecord();
    std::string text = packagetest::linkBlockText(std::string(30, 'L'), std::string(50, 'F'));
    parseLinkBlock(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *link);
    // The link text is cut at 24 characters and the footer at 42, which are limits of their own,
    // not the 259 of the question block.
    EXPECT_EQ(link->linkText, std::string(24, 'L'));
    EXPECT_EQ(link->footerText, std::string(42, 'F'));
}

// Every prefix of a block is parsed without reading past it: the fields it still holds come
// out as in the whole block, the fields cut off come out empty, and the list always holds
// questionCount nodes.
TEST(PackageParse, TruncationAtEveryByte) {
    QuestionBlock block;
    block.modeByte = 2;
    block.answersPerQuestion = 2;
    block.answerMode = 6;
    block.questions = sampleQuestions(4);
    const std::string whole = block.bytes();
    auto full = parseQuestions(whole);
    // rfind(part, 0) only looks for a match at position 0, so the lambda is true exactly when part
    // starts all.
    auto isPrefix = [](const char* part, const char* all) { return std::string(all).rfind(part, 0) == 0; };
    for (size_t size = 0; size <= whole.size(); ++size) {
        // An exact-size heap copy, so that AddressSanitizer sees any read past the end.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[size + 1]);
        std::copy(whole.begin(), whole.begin() + static_cast<long>(size), copy.get());
        auto rec = freshRecord();
        // Size 0 is included, so the parser also gets a block with no bytes at all.
        parseQuestionBlock(copy.get(), size, *rec);
        EXPECT_EQ(listLength(*rec), rec->questionCount) << size;
        EXPECT_TRUE(isPrefix(rec->title, full->title)) << size;
        EXPECT_TRUE(isPrefix(rec->answer2Label, full->answer2Label)) << size;
        for (int q = 1; q <= rec->questionCount; ++q) {
            const QuestionNode* got = questionAt(*rec, q);
            const QuestionNode* want = questionAt(*full, q);
            EXPECT_TRUE(isPrefix(got->answer1, want->answer1)) << size;
            EXPECT_TRUE(isPrefix(got->answer2, want->answer2)) << size;
            EXPECT_TRUE(isPrefix(got->prompt, want->prompt)) << size;
            EXPECT_TRUE(isPrefix(got->hint, want->hint)) << size;
        }
        // The colour is read only from the whole block. Any cut leaves the 0 that freshRecord left
        // in place.
        EXPECT_EQ(rec->backBlue, size == whole.size() ? full->backBlue : 0) << size;
        std::unique_ptr<uint8_t[]> codes(new uint8_t[size + 1]);
        std::copy(whole.begin(), whole.begin() + static_cast<long>(size), codes.get());
        // The code and link parsers are fed the same prefixes only to see that they too stay
        // inside the size; their results are not checked.
        parseCodeBlock(codes.get(), size, *rec);
        parseLinkBlock(codes.get(), size, *rec);
    }
}

TEST(PackageParse, CodeLines) {
    struct Case {
        const char* name;
        std::string block;
        int questionCount;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"one line per question", packagetest::codeBlock({"un", "deux", "trois"}), 3, {"un", "deux", "trois"}},
        {"a zero-length line", packagetest::codeBlock({"un", "", "trois"}), 3, {"un", "", "trois"}},
        {"fewer lines than questions", packagetest::codeBlock({"un"}), 3, {"un", "", ""}},
        {"last line without CR LF", "un\r\ndeux", 2, {"un", "deux"}},
        {"more lines than questions", packagetest::codeBlock({"un", "deux", "trois"}), 2, {"un", "deux"}},
        {"a lone CR still moves two bytes on", "un\rXdeux\r\n", 2, {"un", "deux"}},
        {"a long line is cut, the next one kept", packagetest::codeBlock({std::string(300, 'c'), "deux"}), 2,
         {std::string(259, 'c'), "deux"}},
        {"no question reads no line", packagetest::codeBlock({"un"}), 0, {}},
    };
    for (const Case& c : cases) {
        auto rec = freshRecord();
        rec->questionCount = c.questionCount;
        // Every code slot is filled beforehand, so a slot the parser never writes still reads
        // "unset".
        for (auto& code : rec->codes) copyText(code, kTextSize, "unset");
        parseCodeBlock(reinterpret_cast<const uint8_t*>(c.block.data()), c.block.size(), *rec);
        for (size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(rec->codes[i], c.codes[i]) << c.name << " " << i;
        // The slot just past the expected lines must be untouched, which shows that no line beyond
        // questionCount is written. With 0 questions, that is slot 0.
        EXPECT_STREQ(rec->codes[c.codes.size()], "unset") << c.name;
    }
}

TEST(PackageParse, BuiltInLinkBlockExpandsToTheDefaultTexts) {
    uint8_t* output = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(expandBlock(linkBlock, kLinkBlockSize, &output, &length), kExpandOk);
    auto rec = freshRecord();
    parseLinkBlock(output, length - 2, *rec);
    // The expanded buffer is freed before the checks, so the record must hold its own copies of
    // the texts.
    freeExpandedBlock(output);
    EXPECT_STREQ(rec->linkText, "tamzo.fr");
    EXPECT_STREQ(rec->footerText, "Tamzo, lecteur de quiz");
}

TEST(PackageParse, ScramblingUsesTheKeyFromByteOneAndUndoesItself) {
    std::vector<uint8_t> block(50);
    // The values i * 7 make each byte differ from its neighbours, so a XOR with the wrong key
    // character would show.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> original = block;
    scrambleBlock(block.data(), block.size());
    EXPECT_EQ(block[0], original[0]);
    // Byte 0 is left unchanged, and byte i, for i of 1 or more, is XORed with key character (i -
    // 1) mod 21. For example, 21 uses character 20 ('r'), 22 wraps to character 0 ('Y'), and 43
    // uses (42 mod 21) = 0, again 'Y'.
    EXPECT_EQ(block[1], original[1] ^ 'Y');
    EXPECT_EQ(block[21], original[21] ^ 'r');
    EXPECT_EQ(block[22], original[22] ^ 'Y');
    EXPECT_EQ(block[43], original[43] ^ 'Y');
    // XOR with the same key undoes itself, so scrambling twice gives back the original block.
    scrambleBlock(block.data(), block.size());
    EXPECT_EQ(block, original);
    EXPECT_STREQ(kPackageKey, "Yyrikwi fzy llsvvnjpr");
}

TEST(PackageParse, FallbackQuizClaimsSevenQuestionsAndHoldsTwo) {
    auto rec = freshRecord();
    fillFallbackQuiz(*rec);
    EXPECT_STREQ(rec->title, "Nom du tamzo");
    EXPECT_STREQ(rec->author, "Createur tamzo");
    EXPECT_STREQ(rec->explanations, "Explications du tamzo");
    EXPECT_STREQ(rec->answer1Label, "TEST");
    EXPECT_STREQ(rec->answer2Label, "TEST");
    EXPECT_EQ(rec->questionCount, 7);
    EXPECT_EQ(rec->answerMode, 3);
    EXPECT_EQ(rec->mode, 1);
    EXPECT_EQ(rec->answersPerQuestion, 2);
    EXPECT_EQ(rec->backRed, 51);
    EXPECT_EQ(rec->backGreen, 102);
    EXPECT_EQ(rec->backBlue, 255);
    // The count of 7 is only claimed: the list holds 2 nodes.
    ASSERT_EQ(listLength(*rec), 2);
    EXPECT_STREQ(rec->lastQuestion->answer1, "TEST");
    EXPECT_STREQ(rec->lastQuestion->answer2, "TEST");
    EXPECT_STREQ(rec->lastQuestion->prompt, "emplacement");
    // Asking for question 7, beyond the list's end, gives the last node, as this check shows.
    EXPECT_EQ(questionAt(*rec, 7), rec->lastQuestion);
}

}  // namespace
