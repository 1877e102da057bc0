// Runs one GoogleTest program under Wine and answers with the program's own verdict.
//
//   test_program_runner.exe PROGRAM [ARGS...]
//
// Why not run the program directly: once the last thread of a Windows process has ended,
// Wine gives the Linux process about half a second to go away and then kills it with
// SIGKILL. A test program that loaded the media stack (GStreamer, PulseAudio) can take longer
// than that to run the Linux libraries' exit handlers on a busy machine, and ctest then
// reports a killed program although every test passed and the program returned 0. The exit
// code Windows records for the process is the program's own, whatever Wine does with the
// Linux process afterwards, so that is the one passed on.
//
// A program that vanished without returning (killed from outside, say) would leave an exit
// code of 0 behind as well: the runner therefore also asks the program for its XML results
// and counts a 0 as a pass only when they were written and report no failure and no error.
// Programs started by the test program (the players of the end-to-end tests) end with it:
// they run in a job that is closed when the runner ends.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Quotes one argument the way the C runtime splits a command line back into arguments.
std::wstring quoted(const wchar_t* argument) {
    if (*argument && !std::wcspbrk(argument, L" \t\"")) return argument;
    std::wstring out = L"\"";
    for (const wchar_t* p = argument;; ++p) {
        size_t backslashes = 0;
        while (*p == L'\\') {
            ++p;
            ++backslashes;
        }
        if (!*p) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        if (*p == L'"') out.append(backslashes * 2 + 1, L'\\');
        else out.append(backslashes, L'\\');
        out += *p;
    }
    return out + L"\"";
}

// The root element of GoogleTest's XML results: <testsuites tests="N" failures="N" ...>.
bool resultsSayPassed(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char head[4096] = "";
    DWORD got = 0;
    ReadFile(file, head, sizeof head - 1, &got, nullptr);
    CloseHandle(file);
    head[got < sizeof head ? got : sizeof head - 1] = '\0';
    const char* root = std::strstr(head, "<testsuites ");
    if (!root) return false;
    const char* end = std::strchr(root, '>');
    if (!end) return false;
    std::string tag(root, end);
    return tag.find(" failures=\"0\"") != std::string::npos && tag.find(" errors=\"0\"") != std::string::npos;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: test_program_runner PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    wchar_t folder[MAX_PATH] = L"";
    wchar_t results[MAX_PATH] = L"";
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"gtr", 0, results)) {
        std::fputs("test_program_runner: no temporary file for the results\n", stderr);
        return 2;
    }
    // Only the program may create it: an empty file left from here would not count anyway.
    DeleteFileW(results);

    std::wstring command = quoted(argv[1]);
    for (int i = 2; i < argc; ++i) command += L" " + quoted(argv[i]);
    command += L" " + quoted((std::wstring(L"--gtest_output=xml:") + results).c_str());

    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "test_program_runner: could not start %ls (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    if (job) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);

    bool passed = resultsSayPassed(results);
    DeleteFileW(results);
    if (code == 0 && !passed) {
        std::fputs("test_program_runner: the program ended with 0 but without results reporting every test passed\n",
                   stderr);
        code = 1;
    }
    std::fflush(stderr);
    return static_cast<int>(code);
}
