// Entry point of the player: registers the main window class, builds and loads the quiz
// record, opens the main window with its two panels, runs the loop and tears down in order.
#include <windows.h>

#include <new>

#include "player/app/app_state.h"
#include "player/app/single_copy.h"
#include "player/media/media_host.h"
#include "player/media/media_player.h"
#include "player/quiz/current_quiz.h"
#include "player/quiz/package_loader.h"
#include "player/resources/resource_ids.h"
#include "player/ui/header_panel.h"
#include "player/ui/question_panel.h"

namespace {

const char kClassName[] = "Tamzo";

bool registerMainClass(HINSTANCE instance) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;  // 48
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hIconSm = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
    wc.lpszClassName = kClassName;
    return RegisterClassExA(&wc) != 0;
}

// Centres the window on the desktop; the divisions truncate toward zero, as C++ does.
void centreOnDesktop(HWND window) {
    RECT desktop, own;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &own);
    int x = desktop.left + ((desktop.right - desktop.left) - (own.right - own.left)) / 2;
    int y = desktop.top + ((desktop.bottom - desktop.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

int runMessageLoop() {
    // Zeroed: when the first GetMessageA fails, the exit code below is read all the same.
    MSG msg = {};
    for (;;) {
        if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
        // Only the question panel gets the dialog keys (Tab between its answer boxes).
        if (IsDialogMessageA(questionPanelWindow, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // A second copy of the quiz in the same folder would share the progress file.
    if (!claimProgressFile()) return 0;
    if (!registerMainClass(instance)) {
        MessageBoxA(nullptr, "Erreur dans la cr\xE9" "ation de la fen\xEAtre principale", "Tamzo",
                    MB_ICONINFORMATION);
        return 0;
    }
    faceBrush = CreateSolidBrush(RGB(212, 208, 200));

    // Value-initialised: the fields that construction leaves alone start zeroed.
    theQuiz = new QuizRecord();
    constructQuizRecord(*theQuiz);
    loadQuizPackage(*theQuiz);
    initMediaHost();

    HWND mainWindow = CreateWindowExA(0, kClassName, theQuiz->title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                      CW_USEDEFAULT, 800, 600, nullptr, nullptr, instance, nullptr);
    centreOnDesktop(mainWindow);
    publishMainWindow(mainWindow);

    // The header panel exists before the question panel: grading the restored answers while
    // the rows are built writes the score into it.
    headerPanelWindow = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_HEADER_PANEL), mainWindow,
                                           HeaderPanelProc, 0);
    ShowWindow(headerPanelWindow, SW_SHOWNORMAL);
    theQuiz->headerPanel = headerPanelWindow;

    questionPanelWindow = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_QUESTION_PANEL), mainWindow,
                                             QuestionPanelProc, 0);
    theQuiz->questionPanel = questionPanelWindow;

    ShowWindow(mainWindow, SW_SHOWNORMAL);
    ShowWindow(questionPanelWindow, SW_SHOWNORMAL);
    SendMessageA(questionPanelWindow, WM_VSCROLL, SB_TOP, 0);

    int exitCode = runMessageLoop();

    EndDialog(questionPanelWindow, 0);
    DestroyWindow(headerPanelWindow);
    shutdownMediaHost(mainWindow, releaseRowPlayers);
    DeleteObject(faceBrush);
    faceBrush = nullptr;
    if (theQuiz) {
        destroyQuizRecord(*theQuiz);
        delete theQuiz;
        theQuiz = nullptr;
    }
    return exitCode;
}
