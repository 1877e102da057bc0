/*
 * Drives a separate quiz process from end-to-end tests. It starts the process from Unix-style
 * paths turned into drive paths and finds its windows by process id and window class. It clicks,
 * types and presses keys through SendInput, reads text and focus across the process boundary, and
 * saves screen areas as PNG files. The constructor must come first, then waitForMainWindow, which
 * records main_. panel, control, focus, close and the WM_NULL half of settle all do nothing useful
 * until main_ is set. After nearly every input call, settle waits until the program has handled
 * that input before the test looks at the result.
 */
#include "quiz_app.h"

#include <cstdio>
#include <cstring>

#include "screen_check.h"

namespace e2e {

// Only absolute paths change: "/tmp/q/texte.txt" becomes "Z:\tmp\q\texte.txt". Empty and relative
// paths are returned as they are.
std::string winePath(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    std::string out = "Z:";
    for (char c : path) out += c == '/' ? '\\' : c;
    return out;
}

bool waitUntil(const std::function<bool()>& cond, int timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (cond()) return true;
        // Tests once more after the deadline, so a condition met during the last sleep still
        // counts. With a timeout of 0 the condition is tested at most twice. The unsigned
        // subtraction stays correct when the tick count wraps.
        if (static_cast<int>(GetTickCount() - start) >= timeoutMs) return cond();
        Sleep(25);
    }
}

std::string windowText(HWND window) {
    char buffer[1024] = "";
    // WM_GETTEXT crosses processes; GetWindowTextA would not read another process's controls.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    // If the message times out or fails, the zero-initialised buffer yields an empty string. Text
    // longer than the buffer comes back cut to 1023 characters.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string className(HWND window) {
    char buffer[256] = "";
    GetClassNameA(window, buffer, sizeof buffer);
    return buffer;
}

RECT screenRect(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

RECT rectInParent(HWND window) {
    RECT r = screenRect(window);
    HWND parent = GetAncestor(window, GA_PARENT);
    // Turns screen coordinates into the parent's client coordinates. A top-level window keeps its
    // screen rectangle.
    if (parent && parent != GetDesktopWindow()) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT clientRect(HWND window) {
    RECT r = {};
    GetClientRect(window, &r);
    return r;
}

bool isVisible(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

LONG windowStyle(HWND window) { return GetWindowLongA(window, GWL_STYLE); }

std::vector<HWND> childWindows(HWND parent) {
    std::vector<HWND> children;
    // Lists direct children only, in Z order; grandchildren are not included.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

namespace {

struct FindRequest {
    DWORD pid;
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK collectTopLevel(HWND window, LPARAM param) {
    auto* request = reinterpret_cast<FindRequest*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == request->pid && className(window) == request->className) request->found.push_back(window);
    // Returning TRUE keeps EnumWindows going, so every matching window of the process is
    // collected, not just the first.
    return TRUE;
}

std::vector<HWND> topLevelWindows(DWORD pid, const char* cls) {
    FindRequest request{pid, cls, {}};
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&request));
    return request.found;
}

void sendInputs(std::vector<INPUT>& inputs) {
    if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT keyInput(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // Fills in the scan code as well as the virtual key, for receivers that read the scan code.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

}  // namespace

QuizApp::QuizApp(const std::string& exePath, const std::string& workDir) {
    std::string exe = winePath(exePath);
    std::string dir = winePath(workDir);
    // CreateProcessA may write into the command line, so it is passed as a writable buffer. The
    // quotes keep a path with spaces as one argument.
    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // An empty workDir passes nullptr, so the child starts in the test's current directory. If the
    // call fails, nothing is stored.
    if (CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                       dir.empty() ? nullptr : dir.c_str(), &si, &pi)) {
        // Only the process handle is used later, so the thread handle is closed at once.
        CloseHandle(pi.hThread);
        process_ = pi.hProcess;
        processId_ = pi.dwProcessId;
    }
}

QuizApp::~QuizApp() {
    if (!process_) return;
    // A program still running, for example after a failed assertion, is ended with exit code 99.
    // This stops it from outliving the test.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool QuizApp::waitForMainWindow(int timeoutMs) {
    bool shown = waitUntil(
        [&] {
            // The main window is the first visible top-level window of class "Tamzo" owned by this
            // process.
            for (HWND w : topLevelWindows(processId_, "Tamzo"))
                if (IsWindowVisible(w)) {
                    main_ = w;
                    return true;
                }
            return false;
        },
        timeoutMs);
    if (!shown) return false;
    // A window that has just appeared is made active by the system a moment later; input
    // sent before then is lost. Wait for it (a person would see it come to the front).
    if (!waitUntil([&] { return GetForegroundWindow() == main_; }, timeoutMs > 0 ? 5000 : 0)) {
        SetForegroundWindow(main_);
        waitUntil([&] { return GetForegroundWindow() == main_; }, 2000);
    }
    settle();
    return true;
}

HWND QuizApp::panel(Panel which) const {
    if (which == Panel::Main) return main_;
    // The two panels are the main window's dialog children; only the question panel scrolls.
    for (HWND child = GetWindow(main_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Only children of the dialog class "#32770" are panels. If none matches, or main_ is not
        // set yet, the result is null, and control then returns null too.
        if (className(child) != "#32770") continue;
        bool scrolls = (windowStyle(child) & WS_VSCROLL) != 0;
        if (scrolls == (which == Panel::Question)) return child;
    }
    return nullptr;
}

HWND QuizApp::control(Panel where, int id) const { return GetDlgItem(panel(where), id); }

bool QuizApp::waitForMessageBox(MessageBoxInfo& box, int timeoutMs) const {
    return waitUntil(
        [&] {
            // Takes the first visible dialog-class window of the process, whether or not it is a
            // message box.
            for (HWND w : topLevelWindows(processId_, "#32770")) {
                if (!IsWindowVisible(w)) continue;
                box.window = w;
                box.caption = windowText(w);
                box.text.clear();
                for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                    // Keeps the last Static child with non-empty text, which skips the text-less
                    // icon control.
                    if (className(c) == "Static" && !windowText(c).empty()) box.text = windowText(c);
                }
                return true;
            }
            return false;
        },
        timeoutMs);
}

void QuizApp::pressOk(const MessageBoxInfo& box) {
    // A box without an OK button is answered with Cancel instead.
    pressButton(box, GetDlgItem(box.window, IDOK) ? IDOK : IDCANCEL);
}

void QuizApp::pressButton(const MessageBoxInfo& box, int id) {
    click(GetDlgItem(box.window, id));
    // Waits until the box is destroyed, so the next step sees what the program did after the
    // answer.
    waitUntil([&] { return !IsWindow(box.window); }, 5000);
}

void QuizApp::click(HWND control) {
    RECT r = screenRect(control);
    clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void QuizApp::clickAt(int x, int y) {
    // Absolute coordinates in every event, so the click lands where it was aimed whatever the
    // pointer did before. 0 to 65535 spans the primary screen; round up so that the system's
    // conversion back gives the same pixel.
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // Rounds up before the system divides back. For example, with a width of 1366, x = 100 gives
    // ceil(6553600 / 1366) = 4798.
    LONG nx = static_cast<LONG>((static_cast<long long>(x) * 65536 + width - 1) / width);
    LONG ny = static_cast<LONG>((static_cast<long long>(y) * 65536 + height - 1) / height);
    std::vector<INPUT> inputs(3);
    DWORD flags[3] = {MOUSEEVENTF_MOVE, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 3; ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dx = nx;
        inputs[i].mi.dy = ny;
        // The move flag is set on every event, so the button events carry the target position too.
        inputs[i].mi.dwFlags = flags[i] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    sendInputs(inputs);
    settle();
}

void QuizApp::pointAt(HWND window) {
    RECT r = screenRect(window);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    settle();
}

void QuizApp::wheel(int notches) {
    std::vector<INPUT> inputs;
    // Sends one wheel event per notch, and the sign picks the direction. Zero notches sends
    // nothing, because sendInputs skips an empty list.
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA);
        inputs.push_back(in);
    }
    sendInputs(inputs);
    settle();
}

void QuizApp::keyDown(WORD vk) {
    std::vector<INPUT> inputs{keyInput(vk, false)};
    sendInputs(inputs);
    settle();
}

void QuizApp::keyUp(WORD vk) {
    std::vector<INPUT> inputs{keyInput(vk, true)};
    sendInputs(inputs);
    settle();
}

void QuizApp::key(WORD vk) {
    std::vector<INPUT> inputs{keyInput(vk, false), keyInput(vk, true)};
    sendInputs(inputs);
    settle();
}

void QuizApp::keyWithAlt(WORD vk) {
    std::vector<INPUT> inputs{keyInput(VK_MENU, false), keyInput(vk, false), keyInput(vk, true),
                              keyInput(VK_MENU, true)};
    sendInputs(inputs);
    settle();
}

void QuizApp::type(const std::string& cp1252) {
    // Typing into an edit box: done once the box's text ends with what was typed (posted
    // messages overtake input, so without this a close could arrive before the last keys).
    HWND edit = focus();
    // The wait at the end only applies when the focus is an edit control; the class-name check
    // ignores case.
    if (edit && _stricmp(className(edit).c_str(), "Edit") != 0) edit = nullptr;
    std::vector<INPUT> inputs;
    for (unsigned char c : cp1252) {
        SHORT scan = c < 0x80 ? VkKeyScanA(static_cast<char>(c)) : -1;
        // High-byte bits 0x0200 and 0x0400 mean the character needs Ctrl or Alt. Such characters,
        // along with those that have no key and every byte from 0x80 up, are sent as Unicode
        // instead.
        if (scan != -1 && (scan & 0x0600) == 0) {
            // A key of the keyboard layout, with Shift where the character needs it.
            WORD vk = LOBYTE(scan);
            bool shift = (scan & 0x0100) != 0;
            if (shift) inputs.push_back(keyInput(VK_SHIFT, false));
            inputs.push_back(keyInput(vk, false));
            inputs.push_back(keyInput(vk, true));
            if (shift) inputs.push_back(keyInput(VK_SHIFT, true));
        } else {
            // A character the layout has no key for (é, ç, €...): typed as a Unicode
            // character, as on-screen keyboards and input methods do.
            wchar_t wide = 0;
            char narrow = static_cast<char>(c);
            // Each byte is decoded as code page 1252; for example, byte 0xE9 becomes U+00E9.
            MultiByteToWideChar(1252, 0, &narrow, 1, &wide, 1);
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = wide;
            in.ki.dwFlags = KEYEVENTF_UNICODE;
            inputs.push_back(in);
            in.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            inputs.push_back(in);
        }
    }
    sendInputs(inputs);
    settle();
    if (edit) {
        waitUntil([&] {
            std::string text = windowText(edit);
            // Only the end of the text is compared, so text already in the box before typing does
            // not matter. The 3-second wait's result is ignored.
            return text.size() >= cp1252.size() && text.compare(text.size() - cp1252.size(), cp1252.size(), cp1252) == 0;
        }, 3000);
    }
}

void QuizApp::settle() {
    // Input goes through the server's queue to the program's thread; a sent message is only
    // answered once the thread looks at its queue again, and WaitForInputIdle returns once
    // it has nothing left to do.
    for (int round = 0; round < 2; ++round) {
        if (process_) WaitForInputIdle(process_, 2000);
        if (main_) SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
    }
}

HWND QuizApp::focus() const {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    DWORD thread = main_ ? GetWindowThreadProcessId(main_, nullptr) : 0;
    // GetGUIThreadInfo reports the focus of another process's thread, which GetFocus cannot do.
    // The result is null before main_ is known.
    return thread && GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

void QuizApp::kill() {
    if (process_) {
        // Exit code 137 sets a killed run apart from the destructor's 99 and a normal exit.
        TerminateProcess(process_, 137);
        WaitForSingleObject(process_, 5000);
    }
}

void QuizApp::close() {
    // The close is posted and returns at once. The program may still show a question, which
    // waitForMessageBox can then find.
    if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
}

int QuizApp::waitForExit(int timeoutMs) {
    // Returns -1 when there is no process or the timeout passes; otherwise returns the exit code.
    if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

namespace {

uint32_t crc32Of(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static uint32_t table[256];
    // The table is filled on first use; entry 1 is non-zero once filled. The constant is the
    // reflected polynomial of standard CRC-32, as PNG chunks require.
    if (!table[1]) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    // The CRC covers the chunk type and its data, not the length field.
    putBig32(out, crc32Of(typed.data(), typed.size()));
}

// A PNG of stored (uncompressed) deflate blocks: screenshots are few and small.
std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgbRows) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> ihdr;
    putBig32(ihdr, static_cast<uint32_t>(width));
    putBig32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    putChunk(png, "IHDR", ihdr);

    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    // The pos == 0 test makes empty input still produce one empty final block. For example, 200000
    // bytes are written as blocks of 65535, 65535, 65535 and 3395, and only the last is marked
    // final.
    for (size_t pos = 0; pos < rgbRows.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, rgbRows.size() - pos);
        bool last = pos + n >= rgbRows.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // A stored block's length is followed by its ones' complement, both little-endian.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        for (size_t i = 0; i < n; ++i) {
            uint8_t v = rgbRows[pos + i];
            z.push_back(v);
            a = (a + v) % 65521;
            // Running Adler-32 over the uncompressed bytes; the zlib stream ends with this value,
            // big-endian.
            b = (b + a) % 65521;
        }
        pos += n;
        if (last) break;
    }
    putBig32(z, (b << 16) | a);
    putChunk(png, "IDAT", z);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace

bool screenshot(const RECT& area, const std::string& pngPath) {
    ScreenImage image(area);
    int width = image.area().right - image.area().left;
    int height = image.area().bottom - image.area().top;
    // An empty or inverted area writes no file.
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    const uint32_t* p = image.pixels().data();
    for (int y = 0; y < height; ++y) {
        // Each PNG row begins with filter byte 0, meaning none; the RGB bytes follow unchanged.
        rows.push_back(0);
        for (int x = 0; x < width; ++x, ++p)
            rows.insert(rows.end(), {static_cast<uint8_t>(*p >> 16), static_cast<uint8_t>(*p >> 8), static_cast<uint8_t>(*p)});
    }
    std::vector<uint8_t> png = encodePng(width, height, rows);
    // Unlike fileContent, the output path is used as given, without winePath.
    FILE* f = std::fopen(pngPath.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

std::string fileContent(const std::string& path) {
    FILE* f = std::fopen(winePath(path).c_str(), "rb");
    // A missing file gives a marker that names the path, so a comparison fails visibly and is
    // never mistaken for an empty file.
    if (!f) return "<missing " + path + ">";
    std::string content;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    std::fclose(f);
    return content;
}

// Any object with attributes counts, directories included.
bool fileExists(const std::string& path) { return GetFileAttributesA(winePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

COLORREF screenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    // GetPixel reads the screen's current contents, so whatever window is on top at that point is
    // what gets sampled.
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

}  // namespace e2e
