// The question panel's controls looked up by id once and remembered: a remembered handle must
// never outlive its control or answer for another panel.
#include <windows.h>

#include <gtest/gtest.h>

#include "player/ui/panel_items.h"

namespace {

HWND makeWindow(HWND parent, int id) {
    DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW;
    return CreateWindowExA(0, "Static", "", style, 0, 0, 50, 20, parent,
                           parent ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST(PanelItems, RememberedHandlesFollowTheirPanelAndControl) {
    HWND first = makeWindow(nullptr, 0);
    HWND second = makeWindow(nullptr, 0);
    HWND box = makeWindow(first, 4003);
    HWND label = makeWindow(first, 5003);
    HWND otherBox = makeWindow(second, 4003);
    HWND low = makeWindow(first, 156);  // outside the remembered ids

    EXPECT_EQ(panelItem(first, 4003), box);
    EXPECT_EQ(panelItem(first, 4003), box);
    EXPECT_EQ(panelItem(second, 4003), otherBox) << "another panel's control of the same id";
    EXPECT_EQ(panelItem(first, 4003), box);
    EXPECT_EQ(panelItem(first, 5003), label);
    EXPECT_EQ(panelItem(first, 156), low);
    EXPECT_EQ(panelItem(first, 4004), nullptr);
    EXPECT_EQ(panelItem(nullptr, 4003), nullptr);

    // A control destroyed and made again, as when the panel is built anew.
    DestroyWindow(box);
    EXPECT_EQ(panelItem(first, 4003), nullptr);
    HWND again = makeWindow(first, 4003);
    EXPECT_EQ(panelItem(first, 4003), again);

    // The text, terminated whatever the size, and empty without a control.
    SetWindowTextA(label, "Quasiment");
    char text[6];
    readPanelItemText(first, 5003, text, sizeof text);
    EXPECT_STREQ(text, "Quasi");
    char none[8] = "stale";
    readPanelItemText(first, 5099, none, sizeof none);
    EXPECT_STREQ(none, "");

    DestroyWindow(first);
    DestroyWindow(second);
    EXPECT_EQ(panelItem(first, 5003), nullptr) << "a destroyed panel";
}

}  // namespace
