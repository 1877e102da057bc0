/*
 * Opens a quiz media file once and judges the open handle or descriptor rather than its name.
 * resolveMediaPath first checks and canonicalizes the written path. The file is then opened
 * without following a final link, confirmed to be a regular disk file and sized. On Windows and
 * Linux, its real path is also compared with the canonical quiz folder. read works only after a
 * successful open, and the destructor closes whatever handle open stored, even when a later check
 * refused.
 */
#include "pack/lib/media_file.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "pack/lib/media_paths.h"

namespace fs = std::filesystem;

void (*gBeforeMediaOpened)(const fs::path& file) = nullptr;

namespace {

// Stores the message and returns false, so each failing check fits in one return statement.
bool refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

#ifdef _WIN32
HANDLE asHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The path the system gives for an open file or folder, links resolved.
fs::path pathOfHandle(HANDLE handle) {
    // A length of 0 means failure, and a length at or above the buffer size means the path did not
    // fit in 1024 characters; both give an empty path, which the caller treats as a refusal.
    std::wstring path(1024, L'\0');
    DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    return fs::path(path);
}

// Opens the folder with access 0, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened at all;
// the handle only serves to ask the folder's final path the same way as the file's, so both paths
// come in one form for isInsideFolder.
fs::path pathOfFolder(const fs::path& folder) {
    HANDLE handle = CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    fs::path path = pathOfHandle(handle);
    CloseHandle(handle);
    return path;
}
#endif

}  // namespace

// -1 marks no open file; both platforms keep their handle in the same intptr_t.
MediaFile::~MediaFile() {
    if (handle_ == -1) return;
#ifdef _WIN32
    CloseHandle(asHandle(handle_));
#else
    ::close(static_cast<int>(handle_));
#endif
}

bool MediaFile::open(const fs::path& folder, const std::string& written, std::string& problem) {
    fs::path file;
    if (!resolveMediaPath(folder, written, file, problem)) return false;
    // Runs after the checks on the name and before the open, so only the checks below on the open
    // file can catch a swap made at this step.
    if (gBeforeMediaOpened) gBeforeMediaOpened(file);
    const std::string replaced = "fichier remplace par un lien ou hors du dossier du quiz pendant la lecture, refuse: " + written;
    const std::string special = "pas un fichier ordinaire (dossier, tube ou peripherique): " + written;
#ifdef _WIN32
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of its target, so a link shows up
    // in the attributes below; sharing only reading keeps others from writing the file while it is
    // open.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return refuse(problem, "lecture impossible: " + written);
    // Stored before any check, so the destructor closes it even when a check below refuses.
    handle_ = reinterpret_cast<intptr_t>(handle);
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return refuse(problem, "lecture impossible: " + written);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return refuse(problem, replaced);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || GetFileType(handle) != FILE_TYPE_DISK)
        return refuse(problem, special);
    // Joins the two 32-bit halves: high 1 and low 0 give 4294967296 bytes.
    size_ = uintmax_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
    fs::path real = pathOfHandle(handle), realFolder = pathOfFolder(folder);
    if (real.empty() || realFolder.empty() || !isInsideFolder(real, realFolder)) return refuse(problem, replaced);
#else
    // Non-blocking: a pipe put in the file's place must not hang the tool.
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // O_NOFOLLOW makes the open fail with ELOOP when the last component is a link, which is
    // reported as a replacement; any other error is a plain read failure.
    if (fd < 0) return refuse(problem, errno == ELOOP ? replaced : "lecture impossible: " + written);
    handle_ = fd;
    struct stat info;
    if (::fstat(fd, &info) != 0) return refuse(problem, "lecture impossible: " + written);
    if (!S_ISREG(info.st_mode)) return refuse(problem, special);
    size_ = static_cast<uintmax_t>(info.st_size);
#ifdef __linux__
    // The folders on the way may have been swapped too: the open file's own path must lie in
    // the quiz's folder.
    char real[PATH_MAX];
    // readlink adds no terminating zero, hence the room kept for one and the explicit length
    // below; a length of 0 or less, a folder that cannot be made canonical, or a path outside it
    // is refused.
    ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), real, sizeof real - 1);
    std::error_code ec;
    fs::path realFolder = fs::canonical(folder, ec);
    if (length <= 0 || ec || !isInsideFolder(fs::path(std::string(real, static_cast<size_t>(length))), realFolder))
        return refuse(problem, replaced);
#endif
#endif
    // On other POSIX systems, only O_NOFOLLOW and the regular-file test guard the open.
    return true;
}

bool MediaFile::read(std::vector<uint8_t>& bytes) {
    uint8_t* at = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // At most 1 GiB per call, so the count fits a DWORD and a ssize_t; a read returning 0
        // before bytes is full means the file is shorter, and the read fails.
        size_t chunk = std::min<size_t>(left, 1u << 30);
#ifdef _WIN32
        DWORD done = 0;
        if (!ReadFile(asHandle(handle_), at, static_cast<DWORD>(chunk), &done, nullptr) || done == 0) return false;
#else
        ssize_t done = ::read(static_cast<int>(handle_), at, chunk);
        // A read interrupted by a signal is retried.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
#endif
        at += done;
        left -= static_cast<size_t>(done);
    }
    return true;
}
