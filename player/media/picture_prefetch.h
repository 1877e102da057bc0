#pragma once
// The question pictures of a picture grid, loaded ahead on worker threads while the question
// panel builds its rows. The panel still takes every picture in question order while it
// builds the rows, each picture's messages are shown on the user-interface thread in that
// order, and the result is the bitmap loadPictureResource would give: nothing the player sees
// changes, only the waiting. Decoding and fitting one 640 x 480 JPEG takes 10 to 20 ms under
// Wine; a second core does it while the first creates the controls.
#include <windows.h>

// Starts loading the pictures firstId, firstId + 1, ... up to lastId (each fitted to the
// 260 x 260 box) of type "IMG" from `instance`. A few pictures ahead at most: the bitmaps wait
// in memory until taken.
void startPicturePrefetch(HINSTANCE instance, unsigned firstId, unsigned lastId);

// The picture `id`, as loadPictureResource(instance, id, "IMG", 260, 260) gives it: taken from
// the workers when they load it (waiting for it, then showing its messages), else loaded here.
HBITMAP takePrefetchedPicture(HINSTANCE instance, unsigned id);

// Stops the workers, waits for them and deletes the pictures nobody took.
void stopPicturePrefetch();
