// The progress file in a private working directory: its name, its lines, the replacement
// that never loses the previous file, and reading it back through the mapping.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/quiz/progress_file.h"
#include "tests/win32/play_support.h"
#include "core/quiz/answer_box_numbers.h"

namespace {

constexpr char kName[] = "progress_file_test.txt";
constexpr char kTemporary[] = "progress_file_test.txt.tmp";

// A stand-in question panel holding edit controls for some box numbers.
class ProgressFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec.questionCount = 3;
        rec.answersPerQuestion = 2;
        panel = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        rec.questionPanel = panel;
    }
    void TearDown() override { DestroyWindow(panel); }

    void addBox(int box, const char* text) {
        CreateWindowExA(0, "Edit", text, WS_CHILD | ES_AUTOHSCROLL, 0, 0, 50, 20, panel,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAnswerBoxBaseId + box)),
                        GetModuleHandleA(nullptr), nullptr);
    }

    std::vector<std::string> readBack(int count) {
        ProgressFile progress;
        openProgress(progress);
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i) {
            char text[kProgressLineSize];
            nextProgressLine(progress.reader, text);
            lines.push_back(text);
        }
        closeProgress(progress);
        return lines;
    }

    TempWorkingDirectory directory;
    QuizRecord rec{};
    HWND panel = nullptr;
};

TEST_F(ProgressFileTest, NameComesFromTheExecutable) {
    char name[MAX_PATH];
    progressFileName(name, sizeof name);
    EXPECT_STREQ(name, kName);
}

TEST_F(ProgressFileTest, OneCrLfLinePerBoxMissingBoxesEmpty) {
    addBox(1, "Paris");
    addBox(2, "");
    addBox(4, "\xC9t\xE9 \xE0 Rome");
    saveProgress(rec);
    EXPECT_EQ(readWholeFile(kName), "Paris\r\n\r\n\r\n\xC9t\xE9 \xE0 Rome\r\n\r\n\r\n");
    EXPECT_FALSE(fileExists(kTemporary));

    // Saving again replaces the content; it never appends.
    SetDlgItemTextA(panel, kAnswerBoxBaseId + 1, "Rome");
    saveProgress(rec);
    EXPECT_EQ(readWholeFile(kName), "Rome\r\n\r\n\r\n\xC9t\xE9 \xE0 Rome\r\n\r\n\r\n");
}

TEST_F(ProgressFileTest, SavedAnswersComeBackCutTo64Bytes) {
    std::string seventy(70, 'q');
    addBox(1, seventy.c_str());
    addBox(2, "Londres");
    saveProgress(rec);
    std::vector<std::string> expected = {std::string(64, 'q'), "Londres", "", "", "", "", "", ""};
    EXPECT_EQ(readBack(8), expected);
}

TEST_F(ProgressFileTest, MissingOrEmptyFileGivesNoData) {
    ProgressFile progress;
    openProgress(progress);
    EXPECT_EQ(progress.reader.data, nullptr);
    closeProgress(progress);

    writeWholeFile(kName, "");
    openProgress(progress);
    EXPECT_EQ(progress.reader.data, nullptr);
    EXPECT_EQ(progress.reader.size, 0u);
    closeProgress(progress);
    EXPECT_EQ(readBack(1), std::vector<std::string>{""});
}

// Every save that fails says so and leaves the previous file as it was.
TEST_F(ProgressFileTest, FailedSaveKeepsThePreviousFileAndSaysSo) {
    const std::string previous = "Ancienne\r\nPartie\r\n";
    addBox(1, "Nouvelle");

    // The temporary file cannot be created.
    writeWholeFile(kName, previous);
    ASSERT_TRUE(CreateDirectoryA(kTemporary, nullptr));
    EXPECT_FALSE(saveProgress(rec));
    EXPECT_EQ(readWholeFile(kName), previous);
    RemoveDirectoryA(kTemporary);

    // The old file is held open without delete sharing, so it cannot be replaced.
    HANDLE held = CreateFileA(kName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(saveProgress(rec));
    CloseHandle(held);
    EXPECT_EQ(readWholeFile(kName), previous);
    EXPECT_FALSE(fileExists(kTemporary));

    // The old file is read-only.
    ASSERT_TRUE(SetFileAttributesA(kName, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(saveProgress(rec));
    SetFileAttributesA(kName, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readWholeFile(kName), previous);
    EXPECT_FALSE(fileExists(kTemporary));

    // Without a question panel there is nothing to save: the file is not emptied, and nothing
    // was lost.
    rec.questionPanel = nullptr;
    EXPECT_TRUE(saveProgress(rec));
    EXPECT_EQ(readWholeFile(kName), previous);

    rec.questionPanel = panel;
    EXPECT_TRUE(saveProgress(rec));
    EXPECT_EQ(readWholeFile(kName), "Nouvelle\r\n\r\n\r\n\r\n\r\n\r\n");  // six boxes
}

}  // namespace
