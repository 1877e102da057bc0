/*
 * Fills a QuizRecord from the three blocks of a quiz package in a fixed order: the link block,
 * then the question block, then the code block. Each block is expanded through one reused
 * ExpandedBlock and passed to its parser. The first failure ends the sequence and is returned as a
 * PackageLoadResult, which packageLoadMessage turns into the text shown for it.
 */
#include "core/quiz/package_sequence.h"

#include "core/quiz/expand_block.h"
#include "core/quiz/link_block.h"
#include "core/quiz/package_parse.h"

namespace {

const char kLinkFailed[] = "Erreur dans le d\xE9" "cryptage";
const char kQuestionsFailed[] = "Erreur dans le d\xE9" "cryptage des reponses";
const char kCodesFailed[] = "Erreur dans le d\xE9" "cryptage des codes";

// One expanded block, released when it goes out of scope or is expanded again.
class ExpandedBlock {
public:
    ExpandedBlock() = default;
    ExpandedBlock(const ExpandedBlock&) = delete;
    ExpandedBlock& operator=(const ExpandedBlock&) = delete;
    ~ExpandedBlock() { freeExpandedBlock(data_); }

    // Releases the previous expansion and resets the pointer and length first, so one object
    // serves all three blocks and a failed expansion leaves nothing from the block before.
    bool expand(const std::vector<uint8_t>& input) {
        freeExpandedBlock(data_);
        data_ = nullptr;
        reportedLength_ = 0;
        return expandBlock(input.data(), static_cast<uint32_t>(input.size()), &data_, &reportedLength_) == kExpandOk;
    }

    const uint8_t* data() const { return data_; }
    // expandBlock reports two bytes more than it produced; only the produced ones are read.
    size_t size() const { return reportedLength_ >= 2 ? reportedLength_ - 2 : 0; }

private:
    uint8_t* data_ = nullptr;
    uint32_t reportedLength_ = 0;
};

}  // namespace

PackageLoadResult loadPackageBlocks(QuizRecord& rec, const uint8_t* link, std::vector<uint8_t> questions,
                                    std::vector<uint8_t> codes) {
    ExpandedBlock block;
    // The link block is copied as exactly kLinkBlockSize bytes, so link must point at that many.
    if (!block.expand(std::vector<uint8_t>(link, link + kLinkBlockSize))) {
        rec.questionCount = 0;
        return kPackageLinkFailed;
    }
    parseLinkBlock(block.data(), block.size(), rec);

    if (questions.empty()) {
        fillFallbackQuiz(rec);
        return kPackageMissing;
    }
    // Either both PATCH blocks are scrambled or neither is; the first expansion tells which.
    bool scrambled = false;
    if (!block.expand(questions)) {
        // Unscrambling works on the function's own copy of the vector, then expansion is tried
        // once more.
        scrambleBlock(questions.data(), questions.size());
        scrambled = true;
        if (!block.expand(questions)) {
            rec.questionCount = 0;
            return kPackageQuestionsFailed;
        }
    }
    parseQuestionBlock(block.data(), block.size(), rec);

    // The code block is unscrambled only when the question block needed it; a failure here leaves
    // the link and question fields already filled.
    if (scrambled) scrambleBlock(codes.data(), codes.size());
    if (!block.expand(codes)) return kPackageCodesFailed;
    parseCodeBlock(block.data(), block.size(), rec);
    return kPackageLoaded;
}

const char* packageLoadMessage(PackageLoadResult result) {
    switch (result) {
    case kPackageLinkFailed: return kLinkFailed;
    case kPackageMissing: return kPackageKey;
    case kPackageQuestionsFailed: return kQuestionsFailed;
    case kPackageCodesFailed: return kCodesFailed;
    case kPackageLoaded: break;
    }
    return nullptr;
}
