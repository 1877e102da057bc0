#include "pack/lib/output_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "pack/lib/media_paths.h"

namespace fs = std::filesystem;

void (*gBeforeTemporaryCreated)(const fs::path& temporary) = nullptr;

namespace {

fs::path withSuffix(const fs::path& target, const char* suffix) {
    fs::path named = target;
    named += suffix;
    return named;
}

fs::path temporaryFor(const fs::path& target) { return withSuffix(target, ".partiel"); }
fs::path keptAsideFor(const fs::path& target) { return withSuffix(target, ".ancien"); }

// Creates the file, failing if anything (a file, a link, a folder) already has its name, and
// writes data into it; a file it created but could not fill is removed. Whoever can write in the folder cannot redirect the write.
bool createExclusively(const fs::path& path, const uint8_t* data, size_t size) {
#ifdef _WIN32
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    while (written && size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30)), done = 0;
        written = WriteFile(file, data, chunk, &done, nullptr) && done == chunk;
        data += chunk;
        size -= chunk;
    }
    written = CloseHandle(file) && written;
#else
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool written = true;
    while (written && size > 0) {
        ssize_t done = ::write(fd, data, std::min<size_t>(size, 1u << 30));
        if (done < 0 && errno == EINTR) continue;
        written = done > 0;
        if (written) {
            data += done;
            size -= static_cast<size_t>(done);
        }
    }
    written = ::close(fd) == 0 && written;
#endif
    std::error_code ignored;
    if (!written) fs::remove(path, ignored);  // this run's own partial file
    return written;
}

// A temporary left by an earlier run, or a link planted under its name, is removed first
// (remove takes the link itself); one that appears again before the creation makes it fail.
bool writeTemporary(const fs::path& temporary, const uint8_t* data, size_t size, std::string& problem) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    if (gBeforeTemporaryCreated) gBeforeTemporaryCreated(temporary);
    if (createExclusively(temporary, data, size)) return true;
    problem = "ecriture impossible (ou fichier temporaire deja present): " + utf8FromPath(temporary);
    return false;
}

bool rename(const fs::path& from, const fs::path& to, std::string& problem) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) problem = "renommage impossible: " + utf8FromPath(to) + ": " + ec.message();
    return !ec;
}

// Every target is checked before the first rename: only a file or a link can be replaced.
bool replaceable(const std::vector<fs::path>& targets, std::string& problem) {
    for (const fs::path& target : targets) {
        std::error_code ignored;
        fs::file_status status = fs::symlink_status(target, ignored);
        if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status)) {
            problem = "un dossier ou un fichier special occupe la place de " + utf8FromPath(target) + ": rien n'est ecrit";
            return false;
        }
    }
    return true;
}

// Renames the temporary into place; whatever stood there is first kept aside under its own
// name (a rename: a link is moved, never followed).
bool putInPlace(const fs::path& target, char& keptAside, std::string& problem) {
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(target, ignored))) {
        fs::remove(keptAsideFor(target), ignored);
        if (!rename(target, keptAsideFor(target), problem)) return false;
        keptAside = 1;
    }
    return rename(temporaryFor(target), target, problem);
}

}  // namespace

bool writeFileAtomically(const fs::path& target, const void* data, size_t size, std::string& problem) {
    fs::path temporary = temporaryFor(target);
    if (!writeTemporary(temporary, static_cast<const uint8_t*>(data), size, problem)) return false;
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {  // Windows refuses to rename over an existing file
        fs::remove(target, ec);
        fs::rename(temporary, target, ec);
    }
    if (!ec) return true;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    problem = "renommage impossible: " + utf8FromPath(target) + ": " + ec.message();
    return false;
}

bool writeFilesTogether(const fs::path& folder, const std::vector<OutputFile>& files, std::string& problem) {
    std::vector<fs::path> targets;
    for (const OutputFile& f : files) targets.push_back(folder / fs::u8path(f.name));
    size_t written = 0;
    while (written < files.size() &&
           writeTemporary(temporaryFor(targets[written]), files[written].bytes.data(), files[written].bytes.size(), problem))
        ++written;
    bool ready = written == files.size() && replaceable(targets, problem);
    std::vector<char> keptAside(targets.size(), 0);
    size_t placed = 0;
    while (ready && placed < targets.size() && putInPlace(targets[placed], keptAside[placed], problem)) ++placed;
    const bool complete = placed == targets.size();
    std::error_code ignored;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (complete) {
            if (keptAside[i]) fs::remove(keptAsideFor(targets[i]), ignored);
            continue;
        }
        if (i < placed) fs::remove(targets[i], ignored);
        if (i < written) fs::remove(temporaryFor(targets[i]), ignored);
        if (keptAside[i]) fs::rename(keptAsideFor(targets[i]), targets[i], ignored);
    }
    return complete;
}
