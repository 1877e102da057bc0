// The header strip created in-process from its dialog template: controls, fonts, layout,
// colours, the link label's style, "Sauver" and the brush's lifetime.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "player/quiz/current_quiz.h"
#include "player/resources/resource_ids.h"
#include "player/ui/header_panel.h"

namespace {

// Reads at most 299 characters plus the terminator. The buffer starts empty, so a window without
// text gives "".
std::string textOf(HWND w) {
    char buffer[300] = "";
    GetWindowTextA(w, buffer, sizeof buffer);
    return buffer;
}

// GetWindowRect gives screen coordinates. Mapping the RECT as two POINTs turns both corners into
// the parent's client coordinates, which is where the dialog template placed each control.
RECT rectInParent(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Builds a quiz of 12 questions with 2 answers each and publishes it through theQuiz before any
// panel exists. The panel's labels show these texts, and its score shows " 0 / 12". A plain
// top-level Static window serves as the parent.
class HeaderPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        record = new QuizRecord();
        // The fields are set after construction, so the construction defaults cannot overwrite
        // them.
        constructQuizRecord(*record);
        record->questionCount = 12;
        record->answersPerQuestion = 2;
        copyText(record->linkText, kLinkTextSize, "www.tamzo.fr");
        copyText(record->title, kTextSize, "Capitales");
        copyText(record->explanations, kTextSize, "Trouvez les capitales.");
        copyText(record->author, kTextSize, "Claire");
        theQuiz = record;
        host = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 900, 200, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }
    // Destroys the panel before the record it reads and the host it belongs to. theQuiz is cleared
    // before the record is freed.
    void TearDown() override {
        if (panel) DestroyWindow(panel);
        DestroyWindow(host);
        theQuiz = nullptr;
        destroyQuizRecord(*record);
        delete record;
    }
    // The mode must be set before creation, because it decides which controls the panel creates;
    // only mode 1 gets the "Cacher" box.
    void create(int mode) {
        record->mode = mode;
        panel = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HEADER_PANEL), host,
                                   HeaderPanelProc, 0);
        ASSERT_NE(panel, nullptr);
    }
    HWND item(int id) { return GetDlgItem(panel, id); }

    QuizRecord* record = nullptr;
    HWND host = nullptr;
    HWND panel = nullptr;
};

// The low style bits are standard control styles: 0x80 is SS_NOPREFIX, 0x100 is SS_NOTIFY, 1 is
// SS_CENTER, 3 is BS_AUTOCHECKBOX and 0x800 is ES_READONLY. The high word 0x5000 is WS_CHILD |
// WS_VISIBLE.
TEST_F(HeaderPanelTest, ControlsAtTheirCreationPlaces) {
    create(1);
    struct Case {
        int id;
        const char* cls;
        DWORD style;
        int x, y, w, h;
        const char* text;
    } cases[] = {
        {24, "Static", 0x50000180, 736, 5, 115, 18, "www.tamzo.fr"},
        {25, "Static", 0x50000000, 736, 25, 27, 18, "Par :"},
        {26, "Static", 0x50000080, 763, 25, 85, 18, "Claire"},
        {33, "Button", 0x50000003, 636, 5, 55, 18, "Cacher"},
        {27, "Button", 0x50000000, 666, 25, 55, 18, "Sauver"},
        {28, "Static", 0x50000080, 110, 19, 490, 27, "Trouvez les capitales."},
        {29, "Static", 0x50000080, 110, 3, 190, 18, "Capitales"},
        {31, "Static", 0x50000000, 7, 29, 36, 15, " Code :"},
        {32, "Static", 0x50000001, 10, 1, 80, 20, " 0 / 12"},
        {30, "Edit", 0x50000800, 44, 29, 53, 16, ""},
        {120, "Static", 0x50000000, 0, 26, 100, 1, ""},
        {121, "Static", 0x50000000, 100, 0, 1, 50, ""},
        {122, "Static", 0x50000000, 730, 0, 1, 50, ""},
    };
    for (const Case& c : cases) {
        HWND w = item(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        char cls[32];
        GetClassNameA(w, cls, sizeof cls);
        EXPECT_STRCASEEQ(cls, c.cls) << c.id;
        // A border becomes part of the non-client area; compare the rest of the style.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & ~static_cast<DWORD>(WS_BORDER), c.style)
            << c.id;
        RECT r = rectInParent(w);
        EXPECT_EQ(r.left, c.x) << c.id;
        EXPECT_EQ(r.top, c.y) << c.id;
        EXPECT_EQ(r.right - r.left, c.w) << c.id;
        EXPECT_EQ(r.bottom - r.top, c.h) << c.id;
        EXPECT_EQ(textOf(w), c.text) << c.id;
        // No control of the header is a tab stop.
        EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP, 0) << c.id;
    }
    // The three lines are the only bordered controls.
    for (int id : {120, 121, 122}) EXPECT_NE(GetWindowLongA(item(id), GWL_STYLE) & WS_BORDER, 0) << id;
}

// Each pass destroys the panel and clears the handle. This lets the next create start fresh and
// keeps TearDown from destroying the panel twice.
TEST_F(HeaderPanelTest, OnlyAPictureQuizHasCacher) {
    for (int mode : {0, 2, 3}) {
        create(mode);
        EXPECT_EQ(item(33), nullptr) << mode;
        EXPECT_NE(item(27), nullptr) << mode;
        DestroyWindow(panel);
        panel = nullptr;
    }
}

// The title and score fonts are compared by handle, so the panel must use the record's own fonts
// rather than copies of them.
TEST_F(HeaderPanelTest, FontsOfTheLabels) {
    create(1);
    auto fontOf = [&](int id) { return reinterpret_cast<HFONT>(SendMessageA(item(id), WM_GETFONT, 0, 0)); };
    EXPECT_EQ(fontOf(29), record->titleFont);
    EXPECT_EQ(fontOf(32), record->scoreFont);
    for (int id : {25, 26, 27, 28, 30, 31, 33}) EXPECT_EQ(fontOf(id), GetStockObject(DEFAULT_GUI_FONT)) << id;

    LOGFONTA link = {};
    GetObjectA(fontOf(24), sizeof link, &link);
    EXPECT_EQ(link.lfHeight, -13);  // three quarters of the 18-pixel label
    EXPECT_EQ(link.lfWeight, 400);
    EXPECT_TRUE(link.lfUnderline);
    HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_LINK_CURSOR));
    ASSERT_NE(hand, nullptr);
    // GetClassLongA returns a DWORD, so only the low 32 bits of the cursor handle are compared.
    EXPECT_EQ(static_cast<DWORD>(GetClassLongA(item(24), GCL_HCURSOR)),
              static_cast<DWORD>(reinterpret_cast<LONG_PTR>(hand)));
}

// At a client width of 771, the right-hand block moves left from its creation places, for example
// the link from 736 to 637. The title and explanation labels change their widths.
TEST_F(HeaderPanelTest, LayoutFollowsTheClientWidth) {
    create(1);
    // A panel whose client area is 771 pixels wide (its border takes one pixel a side).
    RECT frame = {0, 0, 771, 49};
    // Turns the wanted client width into the outer width that the panel's frame needs. Only the
    // width is checked afterwards.
    AdjustWindowRectEx(&frame, GetWindowLongA(panel, GWL_STYLE), FALSE, GetWindowLongA(panel, GWL_EXSTYLE));
    SetWindowPos(panel, nullptr, 5, 2, frame.right - frame.left, 49, SWP_NOZORDER);
    RECT client;
    GetClientRect(panel, &client);
    ASSERT_EQ(client.right, 771);
    struct Case {
        int id, x, w;
    } cases[] = {{24, 637, 115}, {27, 567, 55}, {33, 567, 55}, {122, 626, 1}, {29, 110, 421}, {28, 110, 447},
                 {26, 664, 105}, {25, 637, 26}};
    for (const Case& c : cases) {
        RECT r = rectInParent(item(c.id));
        EXPECT_EQ(r.left, c.x) << c.id;
        EXPECT_EQ(r.right - r.left, c.w) << c.id;
    }
    // The score block keeps its creation places.
    EXPECT_EQ(rectInParent(item(32)).left, 10);
    EXPECT_EQ(rectInParent(item(30)).left, 44);
}

TEST_F(HeaderPanelTest, ColoursOfTheLabels) {
    create(1);
    HDC dc = GetDC(panel);
    auto colour = [&](int id) {
        // Both values are reset before each call, so a change left by the previous label cannot
        // pass for this one.
        SetBkMode(dc, OPAQUE);
        SetTextColor(dc, RGB(1, 2, 3));
        // Straight to the procedure: the dialog manager would turn a 0 into the default brush.
        return static_cast<LRESULT>(HeaderPanelProc(panel, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(item(id))));
    };
    LRESULT brush = colour(24);
    ASSERT_NE(brush, 0);
    LOGBRUSH lb = {};
    GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(128, 128, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(50, 50, 255));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

    for (int id : {25, 26, 28, 29, 30, 31, 32, 33}) {
        EXPECT_EQ(colour(id), brush) << id;
        EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << id;
        EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3)) << id;
    }
    // A zero return leaves the three lines to the default colouring.
    for (int id : {120, 121, 122}) EXPECT_EQ(colour(id), 0) << id;
    EXPECT_EQ(HeaderPanelProc(panel, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(panel)),
              brush);
    ReleaseDC(panel, dc);

    DestroyWindow(panel);
    panel = nullptr;
    // GetObjectType returns 0 for a deleted handle: the panel owns its brush and deletes it when
    // the panel is destroyed.
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(brush)), 0u);
}

TEST_F(HeaderPanelTest, SauverWritesTheProgressFile) {
    create(0);
    // The panel looks for the answers in the host, which has no answer boxes, so every answer
    // reads as empty.
    record->questionPanel = host;
    char dir[MAX_PATH], old[MAX_PATH];
    GetCurrentDirectoryA(sizeof old, old);
    GetTempPathA(sizeof dir, dir);
    lstrcatA(dir, "tamzo-header-test");
    CreateDirectoryA(dir, nullptr);
    // Working in a temporary directory keeps the file out of the test's own directory. Deleting
    // any leftover file makes a previous run unable to satisfy the check.
    SetCurrentDirectoryA(dir);
    DeleteFileA("header_panel_test.txt");

    // Notification code 1 is not BN_CLICKED (0), so the panel ignores it. BM_CLICK below does send
    // BN_CLICKED.
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(27, 1), 0);  // not a click: nothing
    EXPECT_EQ(GetFileAttributesA("header_panel_test.txt"), INVALID_FILE_ATTRIBUTES);
    SendMessageA(item(27), BM_CLICK, 0, 0);
    FILE* f = std::fopen("header_panel_test.txt", "rb");
    ASSERT_NE(f, nullptr);
    char content[200] = "";
    size_t n = std::fread(content, 1, sizeof content - 1, f);
    std::fclose(f);
    // A question panel without answer boxes: 12 questions of 2 boxes give 24 empty lines.
    std::string expected;
    for (int i = 0; i < 24; ++i) expected += "\r\n";
    EXPECT_EQ(std::string(content, n), expected);
    // Restores the working directory so that later tests resolve their relative paths as before.
    SetCurrentDirectoryA(old);
}

}  // namespace
