#pragma once
// Paths as the authors write them and as the file system takes them. Every path inside the
// tool is UTF-8 text; it becomes a platform path (wide on Windows) only here.
#include <filesystem>
#include <string>

// The platform path of a UTF-8 path. Both '/' and '\' separate folders, on every platform:
// a quiz folder written on Windows builds the same elsewhere.
std::filesystem::path pathFromUtf8(std::string utf8);

// The UTF-8 text of a platform path, for messages and depfiles.
std::string utf8FromPath(const std::filesystem::path& path);

// The folder of the quiz described by the TOML file at quizPath ("." for a bare file name).
std::filesystem::path quizFolder(const std::string& quizPath);

// The file a media path of the TOML names, links resolved. A collaborator's quiz may not reach
// outside its folder: absolute paths, drive letters, network (UNC) paths, "..", control
// characters and links leading out are refused with a message, as are a file that does not
// exist and one that is not a regular file. The file is opened through MediaFile, which checks
// again what it opened.
bool resolveMediaPath(const std::filesystem::path& folder, const std::string& written, std::filesystem::path& file,
                      std::string& problem);

// Whether inner lies in outer, both canonical.
bool isInsideFolder(const std::filesystem::path& inner, const std::filesystem::path& outer);

// Whether two paths name the same file, existing or not.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
