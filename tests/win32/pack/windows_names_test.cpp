// tamzo-pack.exe with the names authors give their files: accented French names, and names
// no ANSI code page holds (Greek, an emoji). The tool is started with a wide command line, as
// Explorer and the console start it, and builds, unpacks and checks quizzes kept in such
// folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring widen(const char* ascii) { return std::wstring(ascii, ascii + strlen(ascii)); }

std::string utf8(const std::wstring& wide) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], size, nullptr, nullptr);
    return out;
}

std::string readFile(const std::wstring& path) {
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool writeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

void removeTree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs tamzo-pack.exe with the arguments; its exit code, or -1 when it did not end in time.
DWORD runTool(const std::wstring& arguments) {
    const std::wstring tool = widen(TAMZO_PACK_EXE);
    std::wstring commandLine = L"\"" + tool + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(tool.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return static_cast<DWORD>(-2);
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

TEST(WindowsNames, BuildUnpackAndCheckQuizzesInFoldersOfAnyName) {
    const std::wstring work = widen(TAMZO_PACK_WORK);
    const std::wstring player = widen(TAMZO_PACK_PLAYER);
    const std::string picture = readFile(widen(TAMZO_PACK_PICTURE));
    ASSERT_FALSE(picture.empty()) << TAMZO_PACK_PICTURE;
    removeTree(work);
    ASSERT_TRUE(CreateDirectoryW(work.c_str(), nullptr));
    struct Case {
        const wchar_t* folder;
        const wchar_t* subfolder;  // of the media, or empty
        const wchar_t* media;
        const wchar_t* output;
    } cases[] = {
        // The media path is written with a backslash, as Windows authors write it.
        {L"\u00C9lodie quiz", L"pictures", L"q1_fr\u00E4nce.jpg", L"r\u00E9sultat \u00C9lodie.exe"},
        {L"\u039A\u03BF\u03C5\u03AF\u03B6", L"", L"\u03B5\u03B9\u03BA\u03CC\u03BD\u03B1.jpg", L"\u03BA\u03BF\u03C5\u03AF\u03B6.exe"},
        {L"quiz \U0001F3B5", L"\U0001F3B5", L"\U0001F3B5 drapeau.jpg", L"\U0001F3B5.exe"},
    };
    for (const Case& c : cases) {
        const std::wstring folder = work + L"\\" + c.folder;
        const std::wstring media = std::wstring(c.subfolder) + (*c.subfolder ? L"\\" : L"") + c.media;
        const std::wstring output = work + L"\\" + c.output;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << utf8(folder);
        if (*c.subfolder) {
            ASSERT_TRUE(CreateDirectoryW((folder + L"\\" + c.subfolder).c_str(), nullptr));
        }
        ASSERT_TRUE(writeFile(folder + L"\\" + media, picture));
        ASSERT_TRUE(writeFile(folder + L"\\quiz.toml", "titre = \"\u00C9t\u00E9\"\ngenre = \"images\"\ncodes = [\"Bravo\"]\n"
                                                          "[[question]]\nreponse = \"France\"\nimage = '" + utf8(media) + "'\n"));

        // The picture is stored as it is, so that it comes back byte for byte.
        EXPECT_EQ(runTool(L"build " + quoted(folder + L"\\quiz.toml") + L" -o " + quoted(output) + L" --player " +
                          quoted(player) + L" --pictures keep"), 0u) << utf8(folder);
        EXPECT_TRUE(exists(output)) << utf8(output);

        const std::wstring unpacked = folder + L"\\d\u00E9paquet\u00E9 \u03B1";
        EXPECT_EQ(runTool(L"unpack " + quoted(output) + L" -o " + quoted(unpacked)), 0u) << utf8(folder);
        EXPECT_TRUE(readFile(unpacked + L"\\image01.jpg") == picture) << utf8(folder);
        EXPECT_TRUE(exists(unpacked + L"\\quiz.toml")) << utf8(folder);

        // Failures are messages and exit codes, never an exception leaving the program.
        EXPECT_EQ(runTool(L"check " + quoted(folder + L"\\absent \u00E9\U0001F3B5.toml")), 2u) << utf8(folder);
        EXPECT_EQ(runTool(L"build " + quoted(folder + L"\\quiz.toml") + L" -o " + quoted(folder + L"\\quiz.toml")), 2u)
            << utf8(folder);
        // Windows reads a name without its case and its trailing dots and spaces: no spelling of
        // an input is an output.
        const std::string toml = readFile(folder + L"\\quiz.toml");
        const std::wstring upperMedia = media.substr(0, media.size() - 4) + L".JPG";
        for (const std::wstring& options : {L" -o " + quoted(folder + L"\\QUIZ.TOML"), L" -o " + quoted(folder + L"\\quiz.toml."),
                                            L" -o " + quoted(folder + L"\\quiz.toml . "),
                                            L" -o " + quoted(output + L"2.exe") + L" --depfile " + quoted(folder + L"\\" + upperMedia + L".")}) {
            EXPECT_EQ(runTool(L"build " + quoted(folder + L"\\quiz.toml") + options + L" --player " + quoted(player)), 2u)
                << utf8(options);
            EXPECT_TRUE(readFile(folder + L"\\quiz.toml") == toml) << utf8(options);
            EXPECT_TRUE(readFile(folder + L"\\" + media) == picture) << utf8(options);
        }
    }
    removeTree(work);
}

}  // namespace
