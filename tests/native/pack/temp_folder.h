/*
 * Each TempFolder owns a folder under the system temp directory, named from the running test and
 * the run's random seed, so it must be built inside a running test. The constructor deletes any
 * leftover folder of that name and creates it anew, and the destructor deletes it with all its
 * contents. Names passed to path, write, writeBytes and read are relative to that root and read as
 * UTF-8; writeBytes creates any missing subfolders first.
 */
#pragma once
// A fresh folder for one test, removed afterwards, with helpers to put files in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("tamzo-" + std::string(test->name()) + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Removes a folder left by an earlier run with the same test name and seed before creating
        // it empty.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempFolder() { std::filesystem::remove_all(root_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path root() const { return root_; }
    std::string path(const std::string& name) const { return (root_ / std::filesystem::u8path(name)).u8string(); }

    void write(const std::string& name, const std::string& text) const { writeBytes(name, {text.begin(), text.end()}); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::filesystem::path p = root_ / std::filesystem::u8path(name);
        std::filesystem::create_directories(p.parent_path());
        // A missing file is created and an existing one overwritten, since ofstream truncates on
        // open.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string read(const std::string& name) const {
        std::ifstream in(root_ / std::filesystem::u8path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path root_;
};
