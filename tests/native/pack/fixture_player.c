/* A stand-in for the player in the native tests: a small PE32 GUI program with the player's
   own resources and its 70-byte .tzlink section, built with MinGW. */
#include <windows.h>

__attribute__((section(".tzlink"), used)) unsigned char linkBlock[70] = {1};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    return linkBlock[0];
}
