#pragma once
// The order in which the three blocks of a quiz package fill the record, apart from where the
// blocks come from: the player takes them from its own data and resources, the web page from
// the bytes embedded in it.
#include <cstdint>
#include <vector>

#include "core/quiz/quiz_record.h"

enum PackageLoadResult {
    kPackageLoaded = 0,
    kPackageLinkFailed,       // the link block does not expand: questionCount 0
    kPackageMissing,          // no question block: the fallback quiz
    kPackageQuestionsFailed,  // the question block expands neither as stored nor unscrambled
    kPackageCodesFailed,      // everything but the codes is loaded
};

// Expands and parses the link block (kLinkBlockSize bytes at `link`), then the question and
// code blocks as stored (they are unscrambled in place when the first expansion fails).
// The record's colour fields are set; its brush is the caller's to replace.
PackageLoadResult loadPackageBlocks(QuizRecord& rec, const uint8_t* link, std::vector<uint8_t> questions,
                                    std::vector<uint8_t> codes);

// The text the player shows for a result, or null for kPackageLoaded.
const char* packageLoadMessage(PackageLoadResult result);

// Whether the record's background colour was read (the player then remakes its brush).
inline bool packageSetColour(PackageLoadResult result) {
    return result == kPackageLoaded || result == kPackageMissing || result == kPackageCodesFailed;
}
