#pragma once
// Drives a real quiz executable from outside, as a person would: starts it, finds its
// windows and controls, reads their texts and rectangles, sends real key presses and mouse
// clicks through the system's input queue, answers message boxes, takes screenshots.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// Converts a Unix path (as CMake gives it) into the Wine path of the same file.
std::string winePath(const std::string& path);

// Waits until cond() holds, polling; false when timeoutMs passed first.
bool waitUntil(const std::function<bool()>& cond, int timeoutMs = 10000);

struct MessageBoxInfo {
    HWND window = nullptr;
    std::string caption;
    std::string text;
};

enum class Panel { Main, Header, Question };

class QuizApp {
public:
    // Starts exePath with workDir as its current directory. Does not wait for any window.
    QuizApp(const std::string& exePath, const std::string& workDir);
    ~QuizApp();
    QuizApp(const QuizApp&) = delete;
    QuizApp& operator=(const QuizApp&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD processId() const { return processId_; }

    // Waits (bounded) for the visible top-level "Tamzo" window of this process.
    bool waitForMainWindow(int timeoutMs = 20000);
    HWND mainWindow() const { return main_; }
    HWND panel(Panel which) const;  // Main gives the main window itself
    HWND control(Panel where, int id) const;

    // Waits for a message box (dialog class #32770, top-level) of this process.
    bool waitForMessageBox(MessageBoxInfo& box, int timeoutMs = 10000) const;
    // Presses the box's OK button with a real click.
    void pressOk(const MessageBoxInfo& box);
    // Presses the box's button `id` (IDOK, IDCANCEL, ...) with a real click.
    void pressButton(const MessageBoxInfo& box, int id);

    // Real input through the system's queue.
    void click(HWND control);
    void clickAt(int screenX, int screenY);
    void key(WORD vk);                     // press and release
    void keyWithAlt(WORD vk);              // Alt held around the key
    void keyDown(WORD vk);
    void keyUp(WORD vk);
    void type(const std::string& cp1252);  // each character pressed and released
    void pointAt(HWND window);             // the mouse pointer to the window's centre
    // Turns the mouse wheel where the pointer is, one message per notch: positive notches
    // turn it away from the user (up), negative ones toward the user (down).
    void wheel(int notches);
    // Waits until the process has handled the input sent so far.
    void settle();
    // The control that has the keyboard focus in the program, or none.
    HWND focus() const;
    // Ends the process at once, as a crash or a power cut would.
    void kill();

    // Asks the main window to close (as the frame's close button does).
    void close();
    // Waits for the process to end; its exit code, or -1 on time-out.
    int waitForExit(int timeoutMs = 15000);

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    HWND main_ = nullptr;
};

// Reading controls of any process.
std::string windowText(HWND window);
std::string className(HWND window);
RECT screenRect(HWND window);
RECT rectInParent(HWND window);  // in the parent's client coordinates
RECT clientRect(HWND window);
bool isVisible(HWND window);      // its own WS_VISIBLE style, whatever its parents
LONG windowStyle(HWND window);
std::vector<HWND> childWindows(HWND parent);  // its direct children, in z-order

// Saves the screen area (screen coordinates) as a PNG file (24-bit RGB).
bool screenshot(const RECT& area, const std::string& pngPath);
// Reads one pixel of the screen as RGB.
COLORREF screenPixel(int x, int y);

// The whole content of a file (a Unix path), or "<missing PATH>" when it cannot be read.
std::string fileContent(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace e2e
