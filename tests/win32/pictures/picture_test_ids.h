/*
 * Names the resource ids by which the Win32 tests load their pictures, PNG files and non-picture
 * data from the test program.
 */
#pragma once
// Resource ids of the pictures in picture_test.rc.
enum PictureTestIds {
    jpegPicture = 401,
    notAPicture = 402,
    headerOnlyJpeg = 403,
    pngOnlyPicture = 405,
    brokenDeflatePng = 406,
    badFilterPng = 407,
    notAPng = 408,
    missingPicture = 409,
    rgbOnePixelPng = 501,
    grey2BitPng = 502,
    rgbaPng = 503,
    emptyResource = 504,
    exchangedJpegPicture = 10401,
};
