#pragma once
// The players of an audio or video quiz: one per question row, hosted in the row's media
// host window, driven by the row's play and stop buttons.
#include <windows.h>

// Creates the player of question n (from 1) inside its host window. False when no player
// can be made; the question panel then builds no further rows.
bool createRowPlayer(HWND host, int questionNumber);

// The play and stop buttons of question n.
void playRowClip(int questionNumber);
void stopRowClip(int questionNumber);

// Deletes the clip file written last, when the question panel closes.
void deleteLastMediaFile();
