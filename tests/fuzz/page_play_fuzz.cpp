// Fuzzes the web page's state of play: a question block and a progress file of any bytes,
// then a run of plays (typing, grading, F1, "Cacher") chosen by the input. The score must
// stay within the quiz and every word must be one of the feedback words.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "core/quiz/package_parse.h"
#include "core/quiz/answer_box_numbers.h"
#include "core/ui/answer_text.h"
#include "web/page_state.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool isFeedbackWord(const char* word) {
    for (const char* known : {kWordEmpty, kWordRight, kWordWrong, kWordAnagram, kWordOneEdit, kWordTwoEdits,
                              kWordTooLong, kWordTooShort, kWordClose, kWordMostlyRight})
        if (std::strcmp(word, known) == 0) return true;
    return false;
}

}  // namespace

// Input: two length bytes, the question block, the progress file, then plays of 2 bytes
// (kind, box) with typed text taken from what follows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t blockSize = std::min<size_t>(data[0] << 4, size - 2);
    const uint8_t* block = data + 2;
    size_t rest = size - 2 - blockSize;
    size_t progressSize = std::min<size_t>(data[1] << 2, rest);
    const uint8_t* progress = block + blockSize;
    const uint8_t* plays = progress + progressSize;
    size_t playsSize = rest - progressSize;

    auto page = std::make_unique<PageState>();
    setRecordDefaults(page->rec);
    parseQuestionBlock(block, blockSize, page->rec);
    resetPlay(*page);
    restoreProgress(*page, progress, progressSize);

    int boxes = answerBoxCount(page->rec);
    for (size_t i = 0; i + 2 <= playsSize; i += 2) {
        int box = plays[i + 1] % (boxes + 2);  // also 0 and one past the last box
        switch (plays[i] % 4) {
        case 0: {
            char typed[kTextSize] = "";
            size_t length = std::min<size_t>(plays[i] >> 2, playsSize - i - 2);
            std::memcpy(typed, plays + i + 2, std::min<size_t>(length, kTextSize - 1));
            setTyped(*page, box, typed);
            checkBox(*page, box);
            break;
        }
        case 1: spreadAnswer(*page, box); break;
        case 2: setHideFound(*page, (plays[i] & 4) != 0); break;
        case 3: checkBox(*page, box); break;
        }
    }
    for (int k = 1; k <= boxes; ++k) check(isFeedbackWord(page->word[k]));
    int solved = -1, total = -1;
    check(std::sscanf(page->score, " %d / %d", &solved, &total) == 2);
    check(solved >= 0 && solved <= questionCountOf(page->rec));
    char out[kPageMaxBoxes * (kTextSize + 2)];
    check(writeProgress(*page, out, sizeof out) <= sizeof out);
    return 0;
}
