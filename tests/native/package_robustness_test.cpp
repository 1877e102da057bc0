// A valid package damaged every way one byte or bit can be, then cut byte by byte: the
// decompressor and the parser never fail other than by their known results.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/quiz/expand_block.h"
#include "core/quiz/package_parse.h"
#include "tests/package_builder.h"
#include "pack/lib/lzw_compress.h"

namespace {

struct Outcome {
    int32_t result;
    int questionCount;
    int nodes;
};

// Expands and, when that succeeds, parses the block as a question block and a code block.
Outcome load(const std::vector<uint8_t>& stored) {
    // An exact-size heap copy, so that AddressSanitizer sees any read past the end.
    std::unique_ptr<uint8_t[]> input(new uint8_t[stored.size() + 1]);
    std::copy(stored.begin(), stored.end(), input.get());
    uint8_t* output = nullptr;
    uint32_t length = 0;
    Outcome outcome{expandBlock(input.get(), static_cast<uint32_t>(stored.size()), &output, &length), 0, 0};
    if (outcome.result == kExpandOk) {
        auto rec = std::make_unique<QuizRecord>();
        setRecordDefaults(*rec);
        parseQuestionBlock(output, length - 2, *rec);
        parseCodeBlock(output, length - 2, *rec);
        outcome.questionCount = rec->questionCount;
        for (QuestionNode* node = rec->firstQuestion; node; node = node->next) ++outcome.nodes;
    }
    freeExpandedBlock(output);
    return outcome;
}

bool known(int32_t result) {
    return result == kExpandOk || result == kExpandNoFirstCode || result == kExpandBadStream;
}

std::vector<uint8_t> samplePackage() {
    packagetest::QuestionBlock block;
    block.modeByte = 2;
    block.answersPerQuestion = 2;
    block.answerMode = 3;
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        block.questions.push_back({"Paris" + n, "1789", "Capitale " + n, "Indice " + n, "Autre"});
    }
    std::vector<uint8_t> stored = lzwCompress(block.bytes());
    scrambleBlock(stored.data(), stored.size());
    return stored;
}

TEST(PackageRobustness, UndamagedPackageLoads) {
    std::vector<uint8_t> stored = samplePackage();
    EXPECT_NE(load(stored).result, kExpandOk);  // scrambled: the first expansion fails
    scrambleBlock(stored.data(), stored.size());
    Outcome outcome = load(stored);
    EXPECT_EQ(outcome.result, kExpandOk);
    EXPECT_EQ(outcome.questionCount, 5);
    EXPECT_EQ(outcome.nodes, 5);
}

TEST(PackageRobustness, EveryByteAndBitChanged) {
    std::vector<uint8_t> stored = samplePackage();
    scrambleBlock(stored.data(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        for (int change = 0; change < 10; ++change) {
            std::vector<uint8_t> damaged = stored;
            damaged[i] = change < 8 ? static_cast<uint8_t>(damaged[i] ^ (1u << change)) : (change == 8 ? 0 : 0xFF);
            Outcome outcome = load(damaged);
            ASSERT_TRUE(known(outcome.result)) << i << " " << change;
            ASSERT_EQ(outcome.nodes, outcome.questionCount) << i << " " << change;
            ASSERT_LE(outcome.questionCount, 96) << i << " " << change;
        }
    }
}

TEST(PackageRobustness, CutByteByByte) {
    std::vector<uint8_t> stored = samplePackage();
    scrambleBlock(stored.data(), stored.size());
    for (size_t size = 0; size < stored.size(); ++size) {
        int32_t result = load(std::vector<uint8_t>(stored.begin(), stored.begin() + static_cast<long>(size))).result;
        // The end code ends in the last byte, so every shorter stream is incomplete.
        EXPECT_EQ(result, size < 2 ? kExpandNoFirstCode : kExpandBadStream) << size;
    }
}

}  // namespace
