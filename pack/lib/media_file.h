#pragma once
// A media file of the quiz, opened once: what is checked (a regular file inside the quiz's
// folder) is the open file itself, not its name, so that a file swapped for a link, or a
// folder swapped for one leading out, between the checks and the read is refused.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class MediaFile {
public:
    MediaFile() = default;
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    // Opens the file a media path names (resolveMediaPath's rules) without following a final
    // link, and checks through the open file that it is a regular file inside the folder.
    bool open(const std::filesystem::path& folder, const std::string& written, std::string& problem);
    uintmax_t size() const { return size_; }
    // Fills bytes from the file's start; false if it holds fewer.
    bool read(std::vector<uint8_t>& bytes);

private:
    intptr_t handle_ = -1;
    uintmax_t size_ = 0;
};

// Called, when set, between the checks on the path and its opening, with the file about to
// be opened: tests swap the file for a link at that exact step.
extern void (*gBeforeMediaOpened)(const std::filesystem::path& file);
