/*
 * Both calls do nothing here, and shutdownMediaHost ignores its window.
 */
#include "media/media_host.h"

void initMediaHost() {}

void shutdownMediaHost(HWND mainWindow) { (void)mainWindow; }
