// Start-up time of packed quizzes under Wine, run by scripts/bench_startup.sh (never a test).
//
//   startup_launcher.exe RUNS QUIZ.exe [QUIZ.exe ...] [/ QUIZ.exe ...]
//
// Each run starts one quiz in the current directory (its progress file deleted first), times
// it from CreateProcess to WaitForInputIdle (the player's first wait for input with nothing
// pending), then asks its main window to close and waits for the exit. The quizzes take turns
// so that a slow moment of the machine spreads over all of them. Then one more start of each,
// left alone for a few seconds, gives its peak memory. Prints medians, and ratios to the first
// quiz of each group (groups are separated by a lone "/": the same quizzes with another player).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kReadyTimeoutMs = 60000;
constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kMemorySettleMs = 4000;  // long enough for idle-time work after the first view

struct FindMain {
    DWORD pid;
    HWND window;
};

BOOL CALLBACK findMain(HWND window, LPARAM param) {
    auto* find = reinterpret_cast<FindMain*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (pid != find->pid || lstrcmpA(name, "Tamzo") != 0) return TRUE;
    find->window = window;
    return FALSE;
}

void deleteProgressFile(const std::string& exe) {
    std::string name = exe.substr(exe.find_last_of("\\/") + 1);
    std::string stem = name.substr(0, name.find_last_of('.'));
    DeleteFileA((stem + ".txt").c_str());
}

struct Run {
    double seconds = -1;
    SIZE_T peakWorkingSet = 0;
    SIZE_T peakPagefile = 0;
};

Run runOnce(const std::string& exe, DWORD settleMs) {
    Run run;
    deleteProgressFile(exe);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string command = "\"" + exe + "\"";
    LARGE_INTEGER frequency, start, ready;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", exe.c_str(), GetLastError());
        return run;
    }
    DWORD idle = WaitForInputIdle(pi.hProcess, kReadyTimeoutMs);
    QueryPerformanceCounter(&ready);
    if (idle == 0) run.seconds = double(ready.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    else std::fprintf(stderr, "%s: WaitForInputIdle gave %lu\n", exe.c_str(), idle);
    if (settleMs) Sleep(settleMs);

    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(pi.hProcess, &memory, sizeof memory)) {
        run.peakWorkingSet = memory.PeakWorkingSetSize;
        run.peakPagefile = memory.PeakPagefileUsage;
    }
    FindMain find = {pi.dwProcessId, nullptr};
    for (int tries = 0; tries < 200 && !find.window; ++tries) {
        EnumWindows(findMain, reinterpret_cast<LPARAM>(&find));
        if (!find.window) Sleep(10);
    }
    if (find.window) PostMessageA(find.window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, kExitTimeoutMs) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "%s did not exit; ending it\n", exe.c_str());
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, kExitTimeoutMs);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    deleteProgressFile(exe);
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::string nameOf(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_launcher RUNS QUIZ.exe [QUIZ.exe ...]\n");
        return 2;
    }
    int runs = std::max(1, std::atoi(argv[1]));
    std::vector<std::string> quizzes;
    std::vector<size_t> groupBase;  // per quiz, the index of its group's first quiz
    for (int a = 2; a < argc; ++a) {
        if (std::string(argv[a]) == "/") continue;
        bool startsGroup = a == 2 || std::string(argv[a - 1]) == "/";
        groupBase.push_back(startsGroup ? quizzes.size() : groupBase.back());
        quizzes.push_back(argv[a]);
    }
    if (quizzes.empty()) return 2;
    std::vector<std::vector<double>> times(quizzes.size());

    runOnce(quizzes[0], 0);  // warms the prefix and the file cache; not counted
    for (int r = 0; r < runs; ++r)
        for (size_t q = 0; q < quizzes.size(); ++q) {
            Run run = runOnce(quizzes[q], 0);
            if (run.seconds >= 0) times[q].push_back(run.seconds);
        }

    std::printf("%-28s %10s %8s %8s %16s %16s\n", "quiz", "ready (s)", "ratio", "runs", "peak WS (MiB)",
                "peak commit (MiB)");
    for (size_t q = 0; q < quizzes.size(); ++q) {
        Run memory = runOnce(quizzes[q], kMemorySettleMs);
        double m = median(times[q]);
        double base = median(times[groupBase[q]]);
        if (q > 0 && groupBase[q] == q) std::printf("\n");
        std::printf("%-28s %10.3f %8.2f %8u %16.1f %16.1f\n", nameOf(quizzes[q]).c_str(), m, base > 0 ? m / base : 0,
                    static_cast<unsigned>(times[q].size()), memory.peakWorkingSet / 1048576.0,
                    memory.peakPagefile / 1048576.0);
    }
    return 0;
}
