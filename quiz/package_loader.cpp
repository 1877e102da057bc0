#include "quiz/package_loader.h"

#include <cstring>
#include <vector>

#include "quiz/expand_block.h"
#include "quiz/link_block.h"
#include "quiz/package_parse.h"

namespace {

const char kLinkFailed[] = "Erreur dans le d\xE9" "cryptage";
const char kQuestionsFailed[] = "Erreur dans le d\xE9" "cryptage des reponses";
const char kCodesFailed[] = "Erreur dans le d\xE9" "cryptage des codes";

void showPackageMessage(const char* text) { MessageBoxA(nullptr, text, "Tamzo", MB_OK); }

void showMemoryNotice(const char* text) { MessageBoxA(nullptr, text, "Information", MB_OK); }

// One expanded block, released when it goes out of scope or is expanded again.
class ExpandedBlock {
public:
    ExpandedBlock() = default;
    ExpandedBlock(const ExpandedBlock&) = delete;
    ExpandedBlock& operator=(const ExpandedBlock&) = delete;
    ~ExpandedBlock() { freeExpandedBlock(data_); }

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

// The bytes of a PATCH resource, copied: resources are read-only and a scrambled block is
// unscrambled where it lies. Empty when the resource is missing, empty or unreadable.
std::vector<uint8_t> readPatch(HMODULE module, int id) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "PATCH");
    if (!found) return {};
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const uint8_t* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (!bytes) return {};
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The brush made at construction is not used by anything yet, so it is released here.
void replaceBackBrush(QuizRecord& rec) {
    if (rec.backBrush) DeleteObject(rec.backBrush);
    rec.backBrush = CreateSolidBrush(RGB(rec.backRed, rec.backGreen, rec.backBlue));
}

}  // namespace

void loadQuizPackage(QuizRecord& rec) { loadQuizPackageFrom(rec, GetModuleHandleA(nullptr), linkBlock); }

void loadQuizPackageFrom(QuizRecord& rec, HMODULE module, const uint8_t* linkBytes) {
    setExpandNoticeHook(showMemoryNotice);

    ExpandedBlock block;
    if (!block.expand(std::vector<uint8_t>(linkBytes, linkBytes + kLinkBlockSize))) {
        showPackageMessage(kLinkFailed);
        rec.questionCount = 0;
        return;
    }
    parseLinkBlock(block.data(), block.size(), rec);

    std::vector<uint8_t> stored = readPatch(module, kQuestionBlockId);
    if (stored.empty()) {
        showPackageMessage(kPackageKey);
        fillFallbackQuiz(rec);
        replaceBackBrush(rec);
        return;
    }
    // Either both PATCH blocks are scrambled or neither is; the first expansion tells which.
    bool scrambled = false;
    if (!block.expand(stored)) {
        scrambleBlock(stored.data(), stored.size());
        scrambled = true;
        if (!block.expand(stored)) {
            showPackageMessage(kQuestionsFailed);
            rec.questionCount = 0;
            return;
        }
    }
    parseQuestionBlock(block.data(), block.size(), rec);
    replaceBackBrush(rec);

    stored = readPatch(module, kCodeBlockId);
    if (scrambled) scrambleBlock(stored.data(), stored.size());
    if (!block.expand(stored)) {
        showPackageMessage(kCodesFailed);
        return;
    }
    parseCodeBlock(block.data(), block.size(), rec);
}
