#pragma once
// A working directory of one test's own under the build tree, without the progress file that
// an earlier run of the same quiz (quizStem.txt) left there.
#include <windows.h>

#include <string>

#include "quiz_app.h"

inline std::string scratchDirectory(const std::string& name, const std::string& quizStem = "") {
    std::string dir = std::string(TAMZO_E2E_SCRATCH) + "/" + name;
    CreateDirectoryA(e2e::winePath(dir).c_str(), nullptr);
    if (!quizStem.empty()) DeleteFileA(e2e::winePath(dir + "/" + quizStem + ".txt").c_str());
    return dir;
}
