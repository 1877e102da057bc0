#pragma once
// The six clips of the sample video quiz as scripts/make_sample_clips.sh makes them, and how
// their pictures are recognised on screen.
#include <windows.h>

struct SampleVideo {
    const char* format;
    COLORREF field;  // the colour of the field the white square crosses
};

// Question n's clip is kSampleVideos[n - 1]; the fields are ffmpeg's named colours.
constexpr SampleVideo kSampleVideos[] = {
    {"AVI (MPEG-4, MP3)", RGB(255, 0, 0)},      {"MPG (MPEG-1, layer II)", RGB(0, 128, 0)},
    {"WMV (WMV 8, WMA)", RGB(0, 0, 255)},       {"AVI (Motion JPEG, MP3)", RGB(255, 255, 0)},
    {"MPG (MPEG-1, layer II)", RGB(128, 0, 128)}, {"WMV (WMV 8, WMA)", RGB(255, 165, 0)},
};

// Within the error of a compressed 4:2:0 picture turned back into RGB.
inline bool looksLike(COLORREF seen, COLORREF expected) {
    auto close = [](int a, int b) { return a - b < 48 && b - a < 48; };
    return close(GetRValue(seen), GetRValue(expected)) && close(GetGValue(seen), GetGValue(expected)) &&
           close(GetBValue(seen), GetBValue(expected));
}

// The point of a video picture (in its window's client area) that shows the field: a quarter
// down the picture, above the white square's path.
inline POINT fieldPointOf(HWND video) {
    RECT client;
    GetClientRect(video, &client);
    POINT point{client.right / 2, client.bottom / 4};
    ClientToScreen(video, &point);
    return point;
}
