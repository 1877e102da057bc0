#pragma once
// The pixel size a JPEG file declares in its frame header, read without decoding the picture,
// so that a grid row can be laid out before its pictures are decoded.
#include <cstddef>

#include "core/media/picture_fit_size.h"

// The width and height of the first frame header (SOF0 to SOF15) before the scan, or 0 x 0
// when the bytes are not a JPEG file, are cut short, or declare no height (a height given by a
// later DNL segment is not looked for).
PictureSize jpegFrameSize(const void* bytes, size_t length);
