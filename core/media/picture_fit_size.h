#pragma once
// The size a picture takes in a box: the largest that fits without changing its shape.

struct PictureSize {
    int width;
    int height;
};

// Scales w x h by s = min(boxWidth / w, boxHeight / h), up or down, each side truncated. The
// quotients and products are computed in extended precision (64-bit significand), which
// decides the last pixel of the side that does not touch the box: 45 x 50 in 260 x 260 gives
// 233 x 260. The player computes on the x87 unit, with that precision set for the computation
// whatever the thread's unit was left at, and given back after it; other builds (the page's
// WebAssembly core) round in integers exactly as the x87 unit does, so both give the same
// size for every picture. A side never comes out below 1 pixel.
PictureSize fitPictureSize(int width, int height, int boxWidth, int boxHeight);
