#include "core/ui/header_layout.h"

namespace {

int atLeastZero(int v) { return v < 0 ? 0 : v; }

}  // namespace

void headerLayout(int w, HeaderSlot (&slots)[kHeaderSlotCount]) {
    // The right-hand block (Cacher/Sauver, line, link/author) hangs from the right edge; the
    // title and explanations take what is left after the score block on the left.
    const HeaderSlot layout[kHeaderSlotCount] = {
        {33, w - 204, 0, 55, 18},
        {29, 110, 3, atLeastZero(w - 350), 18},
        {24, w - 134, 0, 115, 18},
        {25, w - 134, 25, 26, 18},
        {26, w - 107, 25, 105, 18},
        {27, w - 204, 25, 55, 18},
        {28, 110, 19, atLeastZero(w - 324), 28},
        {122, w - 145, 0, 1, 50},
    };
    for (int i = 0; i < kHeaderSlotCount; ++i) slots[i] = layout[i];
}
