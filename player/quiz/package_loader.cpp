#include "player/quiz/package_loader.h"

#include <vector>

#include "core/quiz/expand_block.h"
#include "core/quiz/link_block.h"
#include "core/quiz/package_parse.h"
#include "core/quiz/package_sequence.h"

namespace {

void showPackageMessage(const char* text) { MessageBoxA(nullptr, text, "Tamzo", MB_OK); }

void showMemoryNotice(const char* text) { MessageBoxA(nullptr, text, "Information", MB_OK); }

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
    PackageLoadResult result =
        loadPackageBlocks(rec, linkBytes, readPatch(module, kQuestionBlockId), readPatch(module, kCodeBlockId));
    if (const char* message = packageLoadMessage(result)) showPackageMessage(message);
    if (packageSetColour(result)) replaceBackBrush(rec);
}
