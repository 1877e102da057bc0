/*
 * Turns the media paths that authors write into file-system paths and tells whether two paths name
 * one file. resolveMediaPath first refuses by text (absolute paths, drive letters, "..", control
 * characters). It then refuses by the file system: existence, regular file, and a canonical
 * location inside the canonical folder. isInsideFolder compares whole path components. sameFile
 * tries file identity first. When that fails, it compares normalized absolute spellings, under
 * Windows' case and trailing-dot rules on Windows and by exact equality elsewhere.
 */
#include "pack/lib/media_paths.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>

namespace fs = std::filesystem;

namespace {

bool refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

#ifdef _WIN32
// The volume and file index of an existing file or folder: what tells one file from another
// whatever the name that reached it (case, trailing dots, links, 8.3 names).
bool fileIdentity(const fs::path& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Access 0 is enough to read the identity, the wide sharing lets files already open elsewhere
    // be opened, and FILE_FLAG_BACKUP_SEMANTICS lets folders be opened too.
    HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    return known;
}

bool sameFileIdentity(const fs::path& a, const fs::path& b) {
    BY_HANDLE_FILE_INFORMATION infoA, infoB;
    // False when either file cannot be opened, so a file not yet written falls through to the
    // spelling comparison in sameFile.
    return fileIdentity(a, infoA) && fileIdentity(b, infoB) && infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
           infoA.nFileIndexHigh == infoB.nFileIndexHigh && infoA.nFileIndexLow == infoB.nFileIndexLow;
}

// Windows drops the trailing dots and spaces of every name and ignores case: "QUIZ.exe. "
// is quiz.exe.
std::wstring windowsSpelling(const fs::path& path) {
    std::wstring out;
    // Each component ends with a backslash, so "a\b" and "ab" never match; "." and ".." are kept
    // whole because stripping their dots would empty them. "QUIZ.exe. " becomes "QUIZ.exe\".
    for (const fs::path& part : path) {
        std::wstring name = part.wstring();
        if (name != L"." && name != L"..")
            while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
        out += name + L"\\";
    }
    return out;
}

bool sameSpelling(const fs::path& a, const fs::path& b) {
    std::wstring spelledA = windowsSpelling(a), spelledB = windowsSpelling(b);
    // TRUE makes the ordinal comparison ignore case.
    return CompareStringOrdinal(spelledA.c_str(), static_cast<int>(spelledA.size()), spelledB.c_str(),
                                static_cast<int>(spelledB.size()), TRUE) == CSTR_EQUAL;
}
#else
bool sameFileIdentity(const fs::path&, const fs::path&) { return false; }  // fs::equivalent compares inodes
bool sameSpelling(const fs::path& a, const fs::path& b) { return a == b; }
#endif

}  // namespace

bool isInsideFolder(const fs::path& inner, const fs::path& outer) {
    // Every component of outer must equal the leading ones of inner: /q/media/a.png lies in /q,
    // while /quiz2/a.png does not lie in /quiz, since whole components are compared rather than
    // characters; inner equal to outer counts as inside.
    auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return mismatch.first == outer.end();
}

fs::path pathFromUtf8(std::string utf8) {
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return fs::u8path(utf8);
}

std::string utf8FromPath(const fs::path& path) { return path.u8string(); }

fs::path quizFolder(const std::string& quizPath) {
    fs::path folder = fs::u8path(quizPath).parent_path();
    // A bare file name has an empty parent; "." gives a folder that canonical and the / operator
    // can work with.
    return folder.empty() ? fs::path(".") : folder;
}

bool resolveMediaPath(const fs::path& folder, const std::string& written, fs::path& file, std::string& problem) {
    std::string slashed = written;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    fs::path relative = fs::u8path(slashed);
    // "C:x" and "//server/share" are not absolute everywhere, but reach outside on Windows.
    bool driveLetter = slashed.size() >= 2 && slashed[1] == ':';
    // slashed[0] == '/' also catches "//server/share" and "/x", which Windows does not call
    // absolute; empty text is refused here too, with the same message.
    if (slashed.empty() || slashed[0] == '/' || driveLetter || relative.has_root_name() || relative.is_absolute())
        return refuse(problem, "chemin absolu refuse: le fichier doit etre dans le dossier du quiz: " + written);
    // ".." is refused anywhere, even in "a/../b", which stays inside; only whole components count,
    // so "..x" passes.
    for (const fs::path& part : relative)
        if (part == "..") return refuse(problem, "chemin qui sort du dossier du quiz (..) refuse: " + written);
    // Bytes 0x80 and above, the UTF-8 text of accented names, pass.
    for (char c : slashed)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return refuse(problem, "caractere de controle dans le chemin refuse: " + written);
    std::error_code ec;
    fs::path candidate = folder / relative;
    // fs::status follows links, so a link to a regular file passes here and is judged by its
    // canonical target below; an error leaves a status that does not exist, reported as not found.
    fs::file_status status = fs::status(candidate, ec);
    if (!fs::exists(status)) return refuse(problem, "fichier introuvable: " + written);
    if (!fs::is_regular_file(status)) return refuse(problem, "pas un fichier ordinaire (dossier, tube ou peripherique): " + written);
    fs::path real = fs::canonical(candidate, ec);
    // The folder is made canonical only if the file was, so one error code reports either failure.
    fs::path realFolder = ec ? fs::path() : fs::canonical(folder, ec);
    if (ec) return refuse(problem, "chemin illisible: " + written);
    if (!isInsideFolder(real, realFolder))
        return refuse(problem, "lien vers un fichier hors du dossier du quiz refuse: " + written);
    // The canonical target is returned, so MediaFile opens what was checked, not the link.
    file = real;
    return true;
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // fs::equivalent gives false with an error when either file is missing; identity comes next,
    // then spelling, which still lets an output not yet written match an input's name.
    if (fs::equivalent(a, b, ec) || sameFileIdentity(a, b)) return true;
    fs::path absoluteA = fs::absolute(a, ec);
    // An error from the first absolute call skips the second, and any error gives false.
    fs::path absoluteB = ec ? fs::path() : fs::absolute(b, ec);
    // lexically_normal folds "a/./b" and "a/x/../b" into "a/b" before the spellings are compared.
    return !ec && sameSpelling(absoluteA.lexically_normal(), absoluteB.lexically_normal());
}
