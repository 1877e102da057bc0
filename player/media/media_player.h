#pragma once
// The players of an audio or video quiz: one per question row, hosted in the row's media
// host window, driven by the row's play and stop buttons. A clip is played from a file that
// is written next to the program (the player control takes a path, not memory).
#include <windows.h>

struct IWMPPlayer;

// Creates the player of question n (from 1) inside its host window. False when no player
// can be made (control host or media player control unavailable); the row is then silent:
// its play button only stops what plays, its stop button works as every stop button does,
// and the rest of the row works as usual.
bool createRowPlayer(HWND host, int questionNumber);

// The play button of question n: stops every clip, deletes the clip file written last,
// writes this question's clip and plays it from its beginning (a row without a player stops
// and deletes, and plays nothing).
void playRowClip(int questionNumber);
// Any stop button, of a row with or without a player: stops the clip started last and
// deletes its file. The button's row is not used.
void stopRowClip(int questionNumber);

// Stops the players and deletes the clip file written last, when the question panel closes.
void deleteLastMediaFile();

// Writes the clip resource "IMG" resourceId of the program to its clip file and names that
// file as the last one written. kind 1 is audio, 2 video (for the load-failure message).
// Returns 1 when the clip was written, 0 otherwise.
int extractMediaResource(int resourceId, int kind);

// The player of question n, or null where none was made.
IWMPPlayer* rowPlayer(int questionNumber);
// The path of the clip file written last; empty before the first play.
const char* lastMediaFilePath();

// Gives back the player references after the hosts are gone, before COM closes.
void releaseRowPlayers();
