// "Cacher" in a 96-question picture grid whose every question is found, run by hand under Wine
// (never a test): the real question panel is built in-process from its dialog template, then
// the check box is ticked and unticked ROUNDS times; prints the median and the range of each
// pass (every row collapses, or every row comes back), in milliseconds. Rows are 195 pixels
// high, as 640 x 480 pictures are fitted; the program carries no pictures.
//
//   hiding_bench.exe [ROUNDS]     (from a folder it may write its progress file into)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/quiz/answer_box_numbers.h"
#include "core/quiz/quiz_record.h"
#include "player/quiz/current_quiz.h"
#include "player/quiz/progress_file.h"
#include "player/resources/resource_ids.h"
#include "player/ui/header_panel.h"
#include "player/ui/question_panel.h"
#include "player/ui/row_layout.h"

namespace {

constexpr int kQuestions = 96;

double milliseconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

void report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-40s median %8.1f ms  (min %.1f, max %.1f, %zu rounds)\n", what, times[times.size() / 2],
                times.front(), times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (rounds < 1) rounds = 1;
    HINSTANCE instance = GetModuleHandleA(nullptr);

    // Every answer found at the start: the progress file holds them all.
    std::string progress;
    for (int n = 1; n <= kQuestions; ++n) progress += "reponse " + std::to_string(n) + "\r\n";
    char progressName[MAX_PATH];
    progressFileName(progressName, sizeof progressName);
    HANDLE file = CreateFileA(progressName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, progress.data(), static_cast<DWORD>(progress.size()), &written, nullptr);
    CloseHandle(file);

    QuizRecord* rec = new QuizRecord();
    constructQuizRecord(*rec);
    rec->mode = 1;
    rec->answersPerQuestion = 1;
    rec->answerMode = 2;
    rec->questionCount = kQuestions;
    std::vector<std::string> answers;
    for (int n = 1; n <= kQuestions; ++n) answers.push_back("reponse " + std::to_string(n));
    for (int n = 1; n <= kQuestions; ++n) {
        appendQuestion(*rec, answers[n - 1].c_str(), "", ("Q" + std::to_string(n)).c_str());
        copyText(rec->codes[n - 1], kTextSize, "code");
    }
    theQuiz = rec;

    HWND frame = CreateWindowExA(0, "Static", "hiding", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr, nullptr,
                                 instance, nullptr);
    HWND header = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 49, frame, nullptr, instance,
                                  nullptr);
    auto headerControl = [&](const char* cls, DWORD style, int id) {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 18, header,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    headerControl("Edit", ES_READONLY, kCodeBoxId);
    headerControl("Static", 0, kScoreLabelId);
    HWND cacher = headerControl("Button", BS_AUTOCHECKBOX, kHideFoundId);
    rec->headerPanel = header;

    HWND panel = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_QUESTION_PANEL), frame, QuestionPanelProc, 0);
    rec->questionPanel = panel;
    SetWindowPos(panel, nullptr, 5, 50, 789, 482, SWP_NOZORDER);
    ShowWindow(panel, SW_SHOWNORMAL);
    for (int row = 0; row < kMaxGridRows; ++row) rec->rowHeights[row] = 195;
    pump();

    std::vector<double> hide, show;
    for (int round = 0; round < rounds; ++round) {
        SendMessageA(cacher, BM_SETCHECK, BST_CHECKED, 0);
        double t0 = milliseconds();
        relayoutRows(*rec);
        pump();
        hide.push_back(milliseconds() - t0);
        SendMessageA(cacher, BM_SETCHECK, BST_UNCHECKED, 0);
        t0 = milliseconds();
        relayoutRows(*rec);
        pump();
        show.push_back(milliseconds() - t0);
    }
    report("Cacher ticked: 96 found, 32 rows collapse", hide);
    report("Cacher unticked: everything back", show);

    DestroyWindow(panel);
    DestroyWindow(frame);
    theQuiz = nullptr;
    destroyQuizRecord(*rec);
    delete rec;
    DeleteFileA(progressName);
    return 0;
}
