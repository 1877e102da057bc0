// Plays a quiz executable without a person: starts it, answers any start-up message box,
// waits for its window, saves a screenshot of it and closes it. Used by the play command
// when there is no display.
//   headless_play.exe QUIZ.exe WORKDIR SHOT.png
#include <cstdio>
#include <string>

#include "quiz_app.h"

using namespace e2e;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: headless_play QUIZ.exe WORKDIR SHOT.png\n");
        return 2;
    }
    QuizApp app(argv[1], argv[2]);
    if (!app.started()) {
        std::fprintf(stderr, "headless_play: cannot start %s\n", argv[1]);
        return 1;
    }
    bool ready = waitUntil([&] {
        MessageBoxInfo box;
        if (app.waitForMessageBox(box, 0)) {
            std::printf("message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
            app.pressOk(box);
        }
        return app.waitForMainWindow(0);
    }, 30000);
    if (!ready) {
        std::fprintf(stderr, "headless_play: no window appeared\n");
        return 1;
    }
    app.settle();
    std::printf("window \"%s\" is open\n", windowText(app.mainWindow()).c_str());
    if (!screenshot(screenRect(app.mainWindow()), winePath(argv[3]))) {
        std::fprintf(stderr, "headless_play: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("screenshot written to %s\n", argv[3]);
    app.close();
    int code = app.waitForExit();
    std::printf("the player closed with exit code %d\n", code);
    return code == 0 ? 0 : 1;
}
