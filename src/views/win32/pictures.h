#pragma once
// The window's pictures, the pick cursor and the application icon, decoded from the PNG rasters
// compiled into the program (100, 150 and 200 % of each picture's design size).

#include <windows.h>

#include "window/controls.h"

namespace ks::views::win32 {

// A view speaks the window model's names.
using namespace ks::window;

// 32-bit top-down premultiplied-alpha DIB section of `pic` at exactly widthPx x heightPx device pixels,
// scaled from the nearest of its 100/150/200 % rasters. Cached and owned by the module; never null
// (a missing picture gives a placeholder). Draw with AlphaBlend.
HBITMAP PictureBitmap(Pic pic, int widthPx, int heightPx);

// The picture's design size in pixels at 100 %.
SIZE PictureDesignSize(Pic pic);

// The reticle cursor (Cursor::Hand) for the given DPI; cached.
HCURSOR PickCursor(UINT dpi);

// The application icon at the given size in pixels; cached.
HICON AppIcon(int sizePx);

}  // namespace ks::views::win32
