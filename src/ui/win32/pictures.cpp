// Stand-in pictures until the rasterised resources arrive: a coloured rectangle per picture.
#include "ui/win32/pictures.h"

#include <map>
#include <tuple>

namespace ks::ui::win32 {
namespace {

// Each picture number gives channels from 40 to 239. For example, n = 1 gives 40+53, 40+97, 40+31,
// which is (93, 137, 71).
COLORREF Colour(Pic pic) {
  const unsigned n = static_cast<unsigned>(pic);
  return RGB(40 + (n * 53) % 200, 40 + (n * 97) % 200, 40 + (n * 31) % 200);
}

}  // namespace

HBITMAP PictureBitmap(Pic pic, int widthPx, int heightPx) {
  // One bitmap per picture and pixel size, made on first request and then returned as the same
  // handle for the rest of the run.
  static std::map<std::tuple<int, int, int>, HBITMAP> cache;
  // A size below one pixel is raised to 1, so every request gets at least a 1×1 bitmap and a cache
  // key of its own.
  if (widthPx < 1) widthPx = 1;
  if (heightPx < 1) heightPx = 1;
  auto& slot = cache[{static_cast<int>(pic), widthPx, heightPx}];
  if (slot) return slot;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = widthPx;
  // A negative height makes the rows top-down, so row y starts at px[y * widthPx].
  bi.bmiHeader.biHeight = -heightPx;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  slot = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<DWORD*>(bits);
  const COLORREF c = Colour(pic);
  const bool background = pic == Pic::Background;
  for (int y = 0; y < heightPx; ++y) {
    for (int x = 0; x < widthPx; ++x) {
      const bool edge = x == 0 || y == 0 || x == widthPx - 1 || y == heightPx - 1;
      // Every picture except the background gets a one-pixel white frame. The colour is repacked
      // as 0x00RRGGBB because a 32-bit DIB pixel is not laid out like a COLORREF.
      const DWORD rgb = edge && !background ? 0xFFFFFF : (DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c));
      // The top byte is set so that each pixel is fully opaque.
      px[y * widthPx + x] = 0xFF000000u | rgb;
    }
  }
  return slot;
}

SIZE PictureDesignSize(Pic) { return SIZE{122, 80}; }

HCURSOR PickCursor(UINT) { return LoadCursorW(nullptr, IDC_CROSS); }

HICON AppIcon(int) { return LoadIconW(nullptr, IDI_APPLICATION); }

}  // namespace ks::ui::win32
