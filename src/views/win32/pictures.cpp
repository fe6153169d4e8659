#include "views/win32/pictures.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "views/win32/com.h"
#include "views/win32/png.h"

// Everything here runs on the window's thread only: the caches and the factory are not locked.

namespace ks::views::win32 {
namespace {

constexpr const char* KCursorName = "CURSOR_PICK";
constexpr int KScales[] = {100, 150, 200};
// Far beyond any window; keeps width * height * 4 well inside an int.
constexpr int KMaxSide = 16384;
// Windows 10's high-quality cubic mode, which mingw-w64's headers do not name yet.
constexpr auto KHighQualityCubic = static_cast<WICBitmapInterpolationMode>(4);

// Created on first use. Never released: it would outlive COM at the process's end.
IWICImagingFactory* Factory() {
  static IWICImagingFactory* factory = nullptr;
  if (factory) return factory;
  HRESULT hr =
      CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
  if (hr == CO_E_NOTINITIALIZED) {
    // The caller did not start COM on this thread: start it for the rest of the process, which is
    // as long as the factory lives.
    if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
      hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    }
  }
  if (FAILED(hr)) factory = nullptr;
  return factory;
}

// A PNG compiled into the program; the bytes stay mapped with the executable, so nothing is copied.
struct Raster {
  const BYTE* data = nullptr;
  DWORD size = 0;
  int width = 0, height = 0;
};

bool FindRaster(const char* name, int scale, Raster& out) {
  // "PIC_<NAME>_<SCALE>" (see kitsmith_add_win32_resources); resource names compare without case,
  // so the picture's own lower-case name finds it.
  std::string id = std::string("PIC_") + name + "_" + std::to_string(scale);
  std::wstring wid(id.begin(), id.end());
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceW(module, wid.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!info) return false;
  HGLOBAL loaded = LoadResource(module, info);
  const auto* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  DWORD size = SizeofResource(module, info);
  // The size is read from the PNG's header chunk, the first one after the signature.
  static constexpr BYTE KSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!data || size < 24 || std::memcmp(data, KSignature, sizeof KSignature) != 0 ||
      std::memcmp(data + 12, "IHDR", 4) != 0) {
    return false;
  }
  auto be32 = [](const BYTE* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  };
  std::uint32_t w = be32(data + 16), h = be32(data + 20);
  if (w == 0 || h == 0 || w > KMaxSide || h > KMaxSide) return false;
  out = Raster{data, size, static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// The smallest raster that is at least as big as the target, else the biggest: shrinking keeps thin
// lines crisp where enlarging would blur them.
bool ChooseRaster(const char* name, int width, int height, Raster& out) {
  bool found = false;
  for (int scale : KScales) {
    Raster r;
    if (!FindRaster(name, scale, r)) continue;
    out = r;
    found = true;
    if (r.width >= width && r.height >= height) break;
  }
  return found;
}

HBITMAP NewDib(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Decodes the raster into a new DIB of exactly width x height in `format` (premultiplied for
// AlphaBlend, straight for icons and cursors). Scaling happens on premultiplied pixels, so that
// transparent edges do not bleed their hidden colour.
HBITMAP Decode(const Raster& raster, int width, int height, const GUID& format) {
  // At one of its rasters' own sizes (100, 150 and 200 %) a picture is read by the program's own PNG
  // reader: a start then loads no imaging library, nor keeps its buffers. Other sizes are scaled here.
  if (raster.width == width && raster.height == height) {
    void* bits = nullptr;
    if (HBITMAP bitmap = NewDib(width, height, &bits)) {
      if (DecodePng(raster.data, raster.size, width, height, format == GUID_WICPixelFormat32bppPBGRA,
                    static_cast<std::uint8_t*>(bits), static_cast<std::size_t>(width) * 4)) {
        return bitmap;
      }
      DeleteObject(bitmap);
    }
  }
  IWICImagingFactory* factory = Factory();
  if (!factory) return nullptr;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICFormatConverter> premultiplied;
  // WIC only reads from the stream; the resource stays untouched.
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(raster.data), raster.size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) ||
      FAILED(factory->CreateFormatConverter(premultiplied.put())) ||
      FAILED(premultiplied->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                       nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return nullptr;
  }
  IWICBitmapSource* source = premultiplied.get();
  UINT frameWidth = 0, frameHeight = 0;
  if (FAILED(frame->GetSize(&frameWidth, &frameHeight))) return nullptr;
  Com<IWICBitmapScaler> scaler;
  if (frameWidth != static_cast<UINT>(width) || frameHeight != static_cast<UINT>(height)) {
    if (FAILED(factory->CreateBitmapScaler(scaler.put()))) return nullptr;
    // High-quality cubic is Windows 10's; Windows 7 and 8 have Fant.
    if (FAILED(scaler->Initialize(source, width, height, KHighQualityCubic)) &&
        FAILED(scaler->Initialize(source, width, height, WICBitmapInterpolationModeFant))) {
      return nullptr;
    }
    source = scaler.get();
  }
  Com<IWICFormatConverter> converted;
  if (format != GUID_WICPixelFormat32bppPBGRA) {
    if (FAILED(factory->CreateFormatConverter(converted.put())) ||
        FAILED(converted->Initialize(source, format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
      return nullptr;
    }
    source = converted.get();
  }
  void* bits = nullptr;
  HBITMAP bitmap = NewDib(width, height, &bits);
  if (!bitmap) return nullptr;
  // In bands of rows: the converters and the scaler then work through small buffers rather than
  // whole copies of the picture, which would raise the program's peak memory by as much each.
  constexpr int KBand = 32;
  const UINT stride = static_cast<UINT>(width) * 4;
  for (int top = 0; top < height; top += KBand) {
    const WICRect band{0, top, width, (std::min)(KBand, height - top)};
    BYTE* rows = static_cast<BYTE*>(bits) + static_cast<std::size_t>(top) * stride;
    if (FAILED(source->CopyPixels(&band, stride, stride * static_cast<UINT>(band.Height), rows))) {
      DeleteObject(bitmap);
      return nullptr;
    }
  }
  return bitmap;
}

// Keeps the window usable, and shows that something is missing, when a picture cannot be had.
HBITMAP Placeholder(int width, int height) {
  void* bits = nullptr;
  HBITMAP bitmap = NewDib(width, height, &bits);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  constexpr std::uint32_t KFill = 0xFF282C34, KEdge = 0xFF78C8FF;  // opaque, so premultiplied as is
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      pixels[static_cast<std::size_t>(y) * width + x] = edge ? KEdge : KFill;
    }
  }
  return bitmap;
}

}  // namespace

HBITMAP PictureBitmap(Pic pic, int widthPx, int heightPx) {
  static std::map<std::tuple<Pic, int, int>, HBITMAP> cache;
  widthPx = std::clamp(widthPx, 1, KMaxSide);
  heightPx = std::clamp(heightPx, 1, KMaxSide);
  const auto key = std::make_tuple(pic, widthPx, heightPx);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  HBITMAP bitmap = nullptr;
  Raster raster;
  if (const char* name = PicAssetName(pic); name && ChooseRaster(name, widthPx, heightPx, raster)) {
    bitmap = Decode(raster, widthPx, heightPx, GUID_WICPixelFormat32bppPBGRA);
  }
  if (!bitmap) bitmap = Placeholder(widthPx, heightPx);
  // Only a system out of GDI objects gets here; the next call tries again.
  if (bitmap) cache.emplace(key, bitmap);
  return bitmap;
}

SIZE PictureDesignSize(Pic pic) {
  Raster raster;
  const char* name = PicAssetName(pic);
  if (name && FindRaster(name, 100, raster)) return SIZE{raster.width, raster.height};
  return SIZE{0, 0};
}

HCURSOR PickCursor(UINT dpi) {
  static std::map<int, HCURSOR> cache;
  if (dpi == 0) dpi = USER_DEFAULT_SCREEN_DPI;
  const int side = std::clamp(MulDiv(32, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI), 16, 256);
  if (auto it = cache.find(side); it != cache.end()) return it->second;

  HCURSOR cursor = nullptr;
  Raster raster;
  HBITMAP colour = ChooseRaster(KCursorName, side, side, raster)
                       ? Decode(raster, side, side, GUID_WICPixelFormat32bppBGRA)
                       : nullptr;
  if (colour) {
    // The alpha channel draws the cursor; the mask marks the same transparent pixels for whatever
    // draws cursors without it. Rows of a monochrome bitmap are padded to 16 bits.
    DIBSECTION dib{};
    GetObjectW(colour, sizeof dib, &dib);
    const auto* pixels = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
    const int rowBytes = (side + 15) / 16 * 2;
    std::vector<BYTE> maskBits(static_cast<std::size_t>(rowBytes) * side, 0);
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        if ((pixels[static_cast<std::size_t>(y) * side + x] >> 24) == 0) {
          maskBits[static_cast<std::size_t>(y) * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
      }
    }
    HBITMAP mask = CreateBitmap(side, side, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = static_cast<DWORD>(side / 2);  // the reticle's centre
    info.yHotspot = static_cast<DWORD>(side / 2);
    info.hbmMask = mask;
    info.hbmColor = colour;
    cursor = mask ? CreateIconIndirect(&info) : nullptr;
    if (mask) DeleteObject(mask);
    DeleteObject(colour);
  }
  // The system's hand still says "pick" while the reticle is missing.
  if (!cursor) return LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));  // IDC_HAND, shared: not cached
  cache.emplace(side, cursor);
  return cursor;
}

HICON AppIcon(int sizePx) {
  static std::map<int, HICON> cache;
  sizePx = std::clamp(sizePx, 1, 256);
  if (auto it = cache.find(sizePx); it != cache.end()) return it->second;
  // The icon group holds several sizes; Windows takes the closest and scales it.
  auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                            sizePx, sizePx, LR_DEFAULTCOLOR));
  if (!icon) return LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION, shared: not cached
  cache.emplace(sizePx, icon);
  return icon;
}

}  // namespace ks::views::win32
