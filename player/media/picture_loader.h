#pragma once
// Pictures from the executable's resources, as bitmaps fitted to a box (the largest size that
// keeps the shape). Every bitmap returned belongs to the caller; null means no picture.
#include <windows.h>

#include "core/media/picture_fit_size.h"

// The pictures of question n: IMG 400 + n (also its clip in an audio or video quiz) and, once
// solved, IMG 10400 + n; both are fitted into a square box of 260 pixels.
constexpr unsigned kQuestionPictureBaseId = 400;
constexpr unsigned kAnswerPictureBaseId = 10400;
constexpr int kPictureBox = 260;

// The picture `id` of type `type` ("IMG"): decoded by OLE (JPEG in practice) and fitted. Ids
// above 10000 are stored with the two 4-bit halves of every byte exchanged; they are undone on
// a copy, never in the resource. A picture absent from `type` is looked for as a PNG under
// RT_RCDATA with the same id.
HBITMAP loadPictureResource(HINSTANCE instance, unsigned id, const char* type, int boxWidth, int boxHeight);

// The loader's messages (caption "Information"), kept for the user-interface thread to show
// in order when a picture is loaded on another thread. At most two: a failed decode, or a
// decode followed by a failed bitmap.
struct PictureMessages {
    struct Message {
        char text[64];
        UINT icon;
    } kept[2];
    int count = 0;

    void add(const char* text, UINT icon);
    void show() const;  // message boxes with no owner window, in the order kept
};

// loadPictureResource with its messages kept in `messages` rather than shown; safe on any
// thread.
HBITMAP loadPictureResourceQuietly(HINSTANCE instance, unsigned id, const char* type, int boxWidth, int boxHeight,
                                   PictureMessages& messages);

// The picture in `bytes` at its own size, through the OLE picture service, or null.
HBITMAP decodePictureBytes(const void* bytes, unsigned length);

// The PNG picture RT_RCDATA `id`, fitted; null (and a message if it cannot be decoded or made
// into a bitmap) otherwise.
HBITMAP loadPngPictureResource(HINSTANCE instance, unsigned id, int boxWidth, int boxHeight);

// Takes the bitmap, returns a new one of the fitted size drawn with HALFTONE stretching, and
// deletes the one it was given. Null gives null.
HBITMAP fitBitmapToBox(HBITMAP bitmap, int boxWidth, int boxHeight);
