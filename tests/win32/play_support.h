#pragma once
// Helpers of the in-process tests of the play interface: a private working directory for the
// progress file, and whole-file reads and writes.
#include <windows.h>

#include <string>

// Makes a fresh directory under the temporary folder the current directory for the life of
// the object, then removes its files and itself and restores the previous directory.
class TempWorkingDirectory {
public:
    TempWorkingDirectory() {
        GetCurrentDirectoryA(MAX_PATH, previous_);
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        unsigned first = GetTickCount();
        for (unsigned attempt = first; path_.empty() && attempt - first < 1000; ++attempt) {
            std::string candidate = std::string(base) + "tamzo-play-" + std::to_string(attempt);
            if (CreateDirectoryA(candidate.c_str(), nullptr)) path_ = candidate;
        }
        SetCurrentDirectoryA(path_.c_str());
    }
    ~TempWorkingDirectory() {
        SetCurrentDirectoryA(previous_);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string entry = path_ + "\\" + found.cFileName;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryA(entry.c_str());
                else DeleteFileA(entry.c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(path_.c_str());
    }
    TempWorkingDirectory(const TempWorkingDirectory&) = delete;
    TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

private:
    char previous_[MAX_PATH] = {};
    std::string path_;
};

inline bool fileExists(const char* name) { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }

inline std::string readWholeFile(const char* name) {
    std::string content;
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
    CloseHandle(file);
    return content;
}

inline void writeWholeFile(const char* name, const std::string& content) {
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}
