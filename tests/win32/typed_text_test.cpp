// What the player's answer box holds for typed text: characters posted as Unicode WM_CHAR to a
// real ANSI edit box with an ANSI subclass, through GetMessageA and DispatchMessageA as the
// player's loop runs them. The table tests/web/typed_texts.tsv gives the bytes; the page's
// conversion is held to the same table (web/tests/core.test.mjs).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

WNDPROC editProc = nullptr;

// An ANSI subclass, as the player's answer box has, so messages reach the edit control in ANSI.
LRESULT CALLBACK AnsiBoxProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return CallWindowProcA(editProc, window, message, w, l);
}

std::wstring fromUtf8(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &wide[0], static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return wide;
}

std::string hexOf(const char* bytes) {
    std::string hex;
    char two[3];
    for (const char* p = bytes; *p; ++p) {
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(*p));
        hex += two;
    }
    return hex;
}

std::string typeInto(HWND box, const std::wstring& text) {
    SetWindowTextA(box, "");
    for (wchar_t unit : text) PostMessageW(box, WM_CHAR, unit, 1);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    char held[260] = "";
    GetWindowTextA(box, held, sizeof held);
    return hexOf(held);
}

TEST(TypedText, TheAnswerBoxHoldsTheBytesOfTheSharedTable) {
    HWND box = CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 300, 24, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnsiBoxProc)));
    std::ifstream in(TAMZO_TYPED_TEXTS);
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        ++rows;
        EXPECT_EQ(typeInto(box, fromUtf8(line.substr(0, tab))), line.substr(tab + 1)) << line.substr(0, tab);
    }
    EXPECT_GE(rows, 20);
    DestroyWindow(box);
}

}  // namespace
