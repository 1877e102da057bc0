// Where the start-up of a picture quiz goes, stage by stage, run by scripts/bench_startup.sh
// under Wine (never a test). Opens a packed quiz as a data file and times, over its question
// pictures 401 upward, each stage the player goes through for one picture:
//   OLE load  - OleLoadPicture of the JPEG bytes from a memory stream
//   CopyImage - the copy of the picture's bitmap that outlives the picture object
//   PNG path  - pngLoadResource, pngDecode and pngCreateBitmap of a PNG picture
//   fit       - fitBitmapToBox, the HALFTONE StretchBlt to 260 x 260
// and the creation of one grid question's controls (picture box, number label, answer box,
// feedback label) in a hidden panel. Also the private memory the process holds before and
// after all pictures went through (every bitmap deleted): what decoding leaves behind.
//
//   picture_stages.exe QUIZ.exe QUESTIONS
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "player/media/picture_loader.h"
#include "player/media/png_decoder.h"

namespace {

LARGE_INTEGER frequency;

double now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(frequency.QuadPart);
}

struct Stage {
    const char* name;
    double seconds = 0;
    int count = 0;
    void add(double s) {
        seconds += s;
        ++count;
    }
    void print() const {
        if (count) std::printf("  %-10s %8.2f ms each, %8.1f ms for %d\n", name, 1000 * seconds / count, 1000 * seconds, count);
    }
};

Stage oleLoad{"OLE load"}, copyImage{"CopyImage"}, pngPath{"PNG path"}, fit{"fit"}, controls{"controls"};

// The OLE path of decodePictureBytes, cut at its two stages.
HBITMAP decodeJpeg(const void* bytes, DWORD length) {
    double t0 = now();
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, length);
    if (!block) return nullptr;
    CopyMemory(reinterpret_cast<void*>(block), bytes, length);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) return nullptr;
    IPicture* picture = nullptr;
    HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(length), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
    double t1 = now();
    HBITMAP copy = nullptr;
    OLE_HANDLE handle = 0;
    if (SUCCEEDED(loaded) && picture && SUCCEEDED(picture->get_Handle(&handle)))
        copy = static_cast<HBITMAP>(CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
    double t2 = now();
    if (picture) picture->Release();
    stream->Release();
    oleLoad.add(t1 - t0);
    copyImage.add(t2 - t1);
    return copy;
}

HBITMAP decodePng(HINSTANCE quiz, unsigned id) {
    double t0 = now();
    PngImage image;
    pngInit(image);
    HBITMAP bitmap = nullptr;
    if (pngLoadResource(image, quiz, id) && pngDecode(image)) bitmap = pngCreateBitmap(image, nullptr, pngDefaultFormat, 0);
    pngRelease(image);
    pngPath.add(now() - t0);
    return bitmap;
}

void timePicture(HINSTANCE quiz, unsigned id) {
    HRSRC resource = FindResourceA(quiz, MAKEINTRESOURCEA(id), "IMG");
    HGLOBAL data = resource ? LoadResource(quiz, resource) : nullptr;
    HBITMAP bitmap = data ? decodeJpeg(LockResource(data), SizeofResource(quiz, resource)) : decodePng(quiz, id);
    double t0 = now();
    HBITMAP fitted = fitBitmapToBox(bitmap, 260, 260);
    fit.add(now() - t0);
    if (fitted) DeleteObject(fitted);
}

void timeControls(int questions) {
    HWND panel = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    for (int n = 1; n <= questions; ++n) {
        double t0 = now();
        CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_BITMAP, 46, 5, 260, 195,
                        panel, nullptr, nullptr, nullptr);
        CreateWindowExA(0, "Static", "1.", WS_CHILD | WS_VISIBLE | SS_RIGHT, 18, 212, 27, 17, panel, nullptr, nullptr, nullptr);
        HWND box = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER,
                                   46, 210, 260, 20, panel, nullptr, nullptr, nullptr);
        SendMessageA(box, EM_LIMITTEXT, 128, 0);
        CreateWindowExA(0, "Static", "?", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTERIMAGE | SS_CENTER, 46, 229, 260, 20,
                        panel, nullptr, nullptr, nullptr);
        controls.add(now() - t0);
    }
    DestroyWindow(panel);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture_stages QUIZ.exe QUESTIONS\n");
        return 2;
    }
    QueryPerformanceFrequency(&frequency);
    HINSTANCE quiz = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!quiz) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    int questions = std::atoi(argv[2]);
    CoInitialize(nullptr);
    PROCESS_MEMORY_COUNTERS before = {}, after = {};
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    for (int n = 1; n <= questions; ++n) timePicture(quiz, 400 + n);
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    timeControls(questions);
    CoUninitialize();
    std::printf("%s, %d questions:\n", argv[1], questions);
    for (const Stage* s : {&oleLoad, &copyImage, &pngPath, &fit, &controls}) s->print();
    std::printf("  private memory %.1f MiB before the pictures, %.1f MiB after (peak %.1f MiB)\n", before.PagefileUsage / 1048576.0,
                after.PagefileUsage / 1048576.0, after.PeakPagefileUsage / 1048576.0);
    return 0;
}
