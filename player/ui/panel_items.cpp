#include "player/ui/panel_items.h"

namespace {

// The panel's ids run from 2000 to 9999, each kind of control in its own thousand, with at
// most 192 of a kind (the picture boxes start at 9900); other ids are not remembered.
constexpr int kFirstId = 2000;
constexpr int kLastId = 9999;

HWND remembered[kLastId - kFirstId + 1];

}  // namespace

HWND panelItem(HWND panel, int id) {
    if (!panel) return nullptr;
    if (id < kFirstId || id > kLastId) return GetDlgItem(panel, id);
    HWND& slot = remembered[id - kFirstId];
    // Reading a window's id and parent stays in the process; the walk does not.
    if (slot && GetParent(slot) == panel && GetDlgCtrlID(slot) == id) return slot;
    slot = GetDlgItem(panel, id);
    return slot;
}

void readPanelItemText(HWND panel, int id, char* text, int size) {
    if (!text || size <= 0) return;
    text[0] = '\0';
    HWND item = panelItem(panel, id);
    if (item) GetWindowTextA(item, text, size);
    text[size - 1] = '\0';
}
