// Placeholder players: rows get their host windows and buttons, and nothing plays.
#include "media/media_player.h"

bool createRowPlayer(HWND host, int questionNumber) {
    (void)host;
    (void)questionNumber;
    return true;
}

void playRowClip(int questionNumber) { (void)questionNumber; }

void stopRowClip(int questionNumber) { (void)questionNumber; }

void deleteLastMediaFile() {}
