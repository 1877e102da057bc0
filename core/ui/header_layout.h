#pragma once
// Where the header strip's controls go for a given panel client width.

struct HeaderSlot {
    int id;
    int x, y, width, height;
};

constexpr int kHeaderSlotCount = 8;

// The layout for client width w, "Cacher" (id 33) first. Widths that would go negative in a
// panel narrower than the title and explanation columns are 0.
void headerLayout(int clientWidth, HeaderSlot (&slots)[kHeaderSlotCount]);
