// The Windows program's pictures, cursor and icon, decoded from the resources compiled into this test
// the same way as into the program, and the resources of the program itself.
#include "views/win32/pictures.h"
#include "views/win32/png.h"

#include <gtest/gtest.h>
#include <wincodec.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace ks::views::win32 {
namespace {

// Pixels as 32-bit values in the order the bitmap keeps them in memory; a zero size with no pixels
// means the bitmap could not be read.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};

// Copies the pixels of a 32-bit DIB section, width times height values starting at its bits. A
// null handle, a bitmap with fewer bits per pixel or one without mapped bits gives an empty
// result, which the tests' size checks then reject.
Pixels Read(HBITMAP bitmap) {
  Pixels out;
  DIBSECTION dib{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
  // writes just a BITMAP and returns that smaller size, so the size check rules those out.
  if (!bitmap || GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 32 ||
      !dib.dsBm.bmBits) {
    return out;
  }
  out.width = dib.dsBm.bmWidth;
  out.height = dib.dsBm.bmHeight;
  const auto* bits = static_cast<const std::uint32_t*>(dib.dsBm.bmBits);
  out.argb.assign(bits, bits + static_cast<std::size_t>(out.width) * out.height);
  return out;
}

// Premultiplied pixels never have a colour channel above their alpha.
bool Premultiplied(const Pixels& p) {
  for (std::uint32_t v : p.argb) {
    // Each value is 0xAARRGGBB. For example, 0x80FF0000 has alpha 128 and red 255, so it fails the
    // test below.
    unsigned a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    if (r > a || g > a || b > a) return false;
  }
  return true;
}

// Counts the pixels whose alpha is not zero.
std::size_t Visible(const Pixels& p) {
  std::size_t n = 0;
  for (std::uint32_t v : p.argb) n += (v >> 24) != 0;
  return n;
}

// Walks the enum numerically from Empty through AppIcon, so every value between them must name a
// picture with a design size.
TEST(Win32Pictures, EveryPictureDecodesAtExactlyTheAskedSize) {
  for (int id = static_cast<int>(Pic::Empty); id <= static_cast<int>(Pic::AppIcon); ++id) {
    const Pic pic = static_cast<Pic>(id);
    const SIZE design = PictureDesignSize(pic);
    ASSERT_GT(design.cx, 0) << "picture " << id;
    ASSERT_GT(design.cy, 0) << "picture " << id;
    // 125 % has no raster of its own: it is scaled.
    for (int scale : {100, 125, 150, 200}) {
      // Rounds to the nearest pixel. For example, a 25 by 19 design at 125 % gives 31.25 and
      // 23.75, so 31 by 24 is asked for.
      const int w = static_cast<int>(std::lround(design.cx * scale / 100.0));
      const int h = static_cast<int>(std::lround(design.cy * scale / 100.0));
      SCOPED_TRACE("picture " + std::to_string(id) + " at " + std::to_string(scale) + " %");
      const Pixels p = Read(PictureBitmap(pic, w, h));
      EXPECT_EQ(p.width, w);
      EXPECT_EQ(p.height, h);
      // Most of a picture is drawn; a decoder that failed quietly gives nothing visible.
      EXPECT_GT(Visible(p), p.argb.size() / 4);
      EXPECT_TRUE(Premultiplied(p));
    }
  }
}

// AlphaBlend and the view's own pixel work expect the first row in memory to be the top one. Asked
// for top-down rows, GDI returns them in that order whatever the bitmap's own layout.
TEST(Win32Pictures, RowsRunTopDown) {
  // 663 by 487 is the background's design size, so the bitmap comes from its 100 % raster.
  HBITMAP bitmap = PictureBitmap(Pic::Background, 663, 487);
  const Pixels p = Read(bitmap);
  ASSERT_EQ(p.argb.size(), 663u * 487u);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 663;
  // A negative height asks GetDIBits for top-down rows.
  info.bmiHeader.biHeight = -487;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> topDown(p.argb.size());
  HDC dc = GetDC(nullptr);
  // GetDIBits returns the number of rows copied, so all 487 must come back.
  ASSERT_EQ(GetDIBits(dc, bitmap, 0, 487, topDown.data(), &info, DIB_RGB_COLORS), 487);
  ReleaseDC(nullptr, dc);
  // If the first and last rows were equal, a bottom-up layout could still match the top-down copy;
  // this guard keeps the comparison meaningful.
  ASSERT_NE(std::vector<std::uint32_t>(p.argb.begin(), p.argb.begin() + 663),
            std::vector<std::uint32_t>(p.argb.end() - 663, p.argb.end()))
      << "the background's top and bottom rows must differ for this test";
  // The section's own memory must equal the top-down copy row for row.
  EXPECT_TRUE(p.argb == topDown);
}

// The PNG resource `id` of this executable, decoded by the system's imaging component without scaling
// into pixels of `format` (premultiplied by default).
Pixels DecodeResource(const std::string& id, const GUID& format = GUID_WICPixelFormat32bppPBGRA) {
  Pixels out;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // the test may run alone, before the module started COM
  HMODULE self = GetModuleHandleW(nullptr);
  // Resource type 10 is RT_RCDATA. The id is widened one char at a time, which keeps ASCII names
  // like PIC_LIGHT_100 unchanged.
  HRSRC info = FindResourceW(self, std::wstring(id.begin(), id.end()).c_str(), MAKEINTRESOURCEW(10));
  if (!info) return out;
  auto* data = static_cast<BYTE*>(LockResource(LoadResource(self, info)));
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  UINT w = 0, h = 0;
  // The chain stops at the first failing call; objects not yet created stay null and the result
  // stays empty.
  if (SUCCEEDED(
          CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(data, SizeofResource(self, info))) &&
      SUCCEEDED(
          factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                      WICBitmapPaletteTypeCustom)) &&
      SUCCEEDED(converter->GetSize(&w, &h))) {
    // Thirty-two bits per pixel, so each row is w times 4 bytes and the whole buffer is w times h
    // times 4.
    out.argb.resize(static_cast<std::size_t>(w) * h);
    if (SUCCEEDED(
            converter->CopyPixels(nullptr, w * 4, w * h * 4, reinterpret_cast<BYTE*>(out.argb.data())))) {
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else {
      // On failure the width stays 0, which callers treat as no raster.
      out.argb.clear();
    }
  }
  // Releases in reverse order of creation and skips whatever was never created.
  for (IUnknown* p : std::initializer_list<IUnknown*>{converter, frame, decoder, stream, factory}) {
    if (p) p->Release();
  }
  return out;
}

// At the size of one of its rasters a picture is that raster, not another one scaled to fit: the
// 150 % picture on a 150 % screen is as sharp as the source allows.
TEST(Win32Pictures, AtARastersSizeThePictureIsThatRaster) {
  // Each name forms resource ids such as PIC_LIGHT_150, one per scale.
  const struct {
    Pic pic;
    const char* name;
  } cases[] = {{Pic::Light, "LIGHT"}, {Pic::Ammopack, "AMMOPACK"}, {Pic::NoticeLeft, "NOTICE_LEFT"}};
  for (const auto& c : cases) {
    for (int scale : {100, 150, 200}) {
      const std::string id = "PIC_" + std::string(c.name) + "_" + std::to_string(scale);
      const Pixels raster = DecodeResource(id);
      ASSERT_GT(raster.width, 0) << id;
      const Pixels p = Read(PictureBitmap(c.pic, raster.width, raster.height));
      // Exact equality: any resampling of a different raster would change some pixel.
      EXPECT_TRUE(p.argb == raster.argb) << id;
    }
  }
}

// Splits the comma-separated KITSMITH_PIC_NAMES. For example, "LIGHT,AMMOPACK" gives two names,
// while an empty string gives none, which the callers reject.
std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  std::stringstream list(KITSMITH_PIC_NAMES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// The program reads its rasters with its own PNG reader; every one of them, at every scale, premultiplied
// for pictures and straight for the cursor, gives exactly the imaging component's pixels.
TEST(Win32Pictures, OwnReaderGivesTheImagingComponentsPixels) {
  const std::vector<std::string> names = PictureNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    for (int scale : {100, 150, 200}) {
      const std::string id = "PIC_" + name + "_" + std::to_string(scale);
      HMODULE self = GetModuleHandleW(nullptr);
      HRSRC info = FindResourceW(self, std::wstring(id.begin(), id.end()).c_str(), MAKEINTRESOURCEW(10));
      ASSERT_NE(info, nullptr) << id;
      const auto* png = static_cast<const std::uint8_t*>(LockResource(LoadResource(self, info)));
      const std::size_t size = SizeofResource(self, info);
      // Straight pixels are compared through GUID_WICPixelFormat32bppBGRA, premultiplied ones
      // through 32bppPBGRA.
      for (bool premultiply : {true, false}) {
        SCOPED_TRACE(id + (premultiply ? " premultiplied" : " straight"));
        const Pixels want =
            DecodeResource(id, premultiply ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA);
        ASSERT_GT(want.width, 0);
        std::vector<std::uint32_t> got(want.argb.size());
        // The target is sized from the imaging component's own output, with a row stride of width
        // times 4 bytes.
        ASSERT_TRUE(DecodePng(png, size, want.width, want.height, premultiply,
                              reinterpret_cast<std::uint8_t*>(got.data()),
                              static_cast<std::size_t>(want.width) * 4));
        EXPECT_TRUE(got == want.argb);
      }
    }
  }
}

// Each design size equals the source's own pixels at 100 %. Pic::None has no picture and reports 0
// by 0.
TEST(Win32Pictures, DesignSizesAreTheSourcesOwn) {
  const struct {
    Pic pic;
    LONG cx, cy;
  } cases[] = {
      {Pic::Background, 663, 487}, {Pic::Light, 122, 80},    {Pic::Ammopack, 25, 19},
      {Pic::AboutOn, 32, 32},      {Pic::AppIcon, 256, 256},
  };
  for (const auto& c : cases) {
    const SIZE s = PictureDesignSize(c.pic);
    EXPECT_EQ(s.cx, c.cx) << static_cast<int>(c.pic);
    EXPECT_EQ(s.cy, c.cy) << static_cast<int>(c.pic);
  }
  const SIZE none = PictureDesignSize(Pic::None);
  EXPECT_EQ(none.cx, 0);
  EXPECT_EQ(none.cy, 0);
}

// Bitmaps are cached per picture and size: asking again returns the same handle. Light at 150 %
// (183 by 120) or another picture at the same size gets a different one.
TEST(Win32Pictures, KeepsOneBitmapPerPictureAndSize) {
  HBITMAP a = PictureBitmap(Pic::Light, 122, 80);
  EXPECT_EQ(PictureBitmap(Pic::Light, 122, 80), a);
  EXPECT_NE(PictureBitmap(Pic::Light, 183, 120), a);
  EXPECT_NE(PictureBitmap(Pic::Medium, 122, 80), a);
}

// An unknown picture keeps the asked size, while a zero or negative size becomes 1 by 1.
TEST(Win32Pictures, AMissingPictureOrSizeGivesAnOpaquePlaceholder) {
  const struct {
    Pic pic;
    int w, h, wantW, wantH;
  } cases[] = {
      {Pic::None, 40, 30, 40, 30},
      {static_cast<Pic>(999), 7, 5, 7, 5},
      {Pic::Light, 0, -3, 1, 1},  // no bitmap can be empty
  };
  for (const auto& c : cases) {
    const Pixels p = Read(PictureBitmap(c.pic, c.w, c.h));
    EXPECT_EQ(p.width, c.wantW) << static_cast<int>(c.pic);
    EXPECT_EQ(p.height, c.wantH) << static_cast<int>(c.pic);
    if (c.pic != Pic::Light) {
      // A placeholder has no transparent pixel: every alpha is nonzero.
      EXPECT_EQ(Visible(p), p.argb.size());
    }
  }
}

// The cursor side is 32 scaled by dpi over 96, with 0 treated as 96. For example, 144 dpi gives 48
// and a hotspot at 24, 24.
TEST(Win32Pictures, PickCursorIsTheReticleAtTheMonitorsScale) {
  const struct {
    UINT dpi;
    LONG side;
  } cases[] = {{96, 32}, {144, 48}, {192, 64}, {0, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE("dpi " + std::to_string(c.dpi));
    // Asking twice for the same dpi must return the same cached handle.
    HCURSOR cursor = PickCursor(c.dpi);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(PickCursor(c.dpi), cursor);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, static_cast<DWORD>(c.side / 2));
    EXPECT_EQ(info.yHotspot, static_cast<DWORD>(c.side / 2));
    BITMAP colour{};
    ASSERT_NE(info.hbmColor, nullptr) << "a colour cursor, not the monochrome system hand";
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, c.side);
    EXPECT_EQ(colour.bmHeight, c.side);
    // GetIconInfo hands back new bitmaps that the caller must delete.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
}

// Each asked side must give an icon whose colour bitmap has exactly that side, cached per side.
TEST(Win32Pictures, AppIconLoadsAtTheAskedSizes) {
  for (int side : {16, 24, 32, 48, 256}) {
    HICON icon = AppIcon(side);
    ASSERT_NE(icon, nullptr) << side;
    EXPECT_EQ(AppIcon(side), icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info)) << side;
    BITMAP colour{};
    ASSERT_NE(info.hbmColor, nullptr) << side;
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, side);
    EXPECT_EQ(colour.bmHeight, side);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  // Not the system's generic icon.
  EXPECT_NE(AppIcon(32), LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
}

// --- The resources themselves, read from the executable's file as Explorer reads them.

std::vector<std::wstring> Executables() {
  // The test's own executable comes first, then the program named by KITSMITH_PROGRAM when the
  // build defines it, widened char by char.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::vector<std::wstring> out{self};
#ifdef KITSMITH_PROGRAM
  const std::string program = KITSMITH_PROGRAM;
  out.emplace_back(program.begin(), program.end());
#endif
  return out;
}

// Returns the resource's bytes, or an empty string when it is missing or cannot be loaded.
std::string Resource(HMODULE module, const wchar_t* name, const wchar_t* type) {
  HRSRC info = FindResourceW(module, name, type);
  if (!info) return {};
  HGLOBAL loaded = LoadResource(module, info);
  const char* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  return data ? std::string(data, SizeofResource(module, info)) : std::string();
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& png) {
  // Eight signature bytes, then the IHDR length and type, put the width at offset 16 and the
  // height at 20, so a header needs at least 24 bytes. Bytes 1 to 3 of the signature spell PNG.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST(Win32Resources, ExecutablesCarryPicturesIconManifestAndVersion) {
  const std::vector<std::string> names = PictureNames();
  ASSERT_FALSE(names.empty());

  for (const std::wstring& path : Executables()) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    // Loaded only as data and image resources, so none of the executable's code runs.
    HMODULE module =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);

    for (const std::string& name : names) {
      std::pair<int, int> at100;
      for (int scale : {100, 150, 200}) {
        const std::string id = "PIC_" + name + "_" + std::to_string(scale);
        const std::string png =
            Resource(module, std::wstring(id.begin(), id.end()).c_str(), MAKEINTRESOURCEW(10));
        const auto [w, h] = PngSize(png);
        ASSERT_GT(w, 0) << id;
        if (scale == 100) {
          at100 = {w, h};
        } else {
          // The raster is the design size times the scale, rounded up.
          EXPECT_EQ(w, (at100.first * scale + 99) / 100) << id;
          EXPECT_EQ(h, (at100.second * scale + 99) / 100) << id;
        }
      }
    }

    EXPECT_FALSE(Resource(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)).empty())
        << "icon group";  // RT_GROUP_ICON
    const std::string manifest = Resource(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    // These require the common controls dependency, the asInvoker level, per-monitor DPI awareness
    // with its fallback, and the per-monitor dpiAware value.
    for (const char* part : {"Microsoft.Windows.Common-Controls", "level=\"asInvoker\"",
                             "PerMonitorV2, PerMonitor", "true/pm"}) {
      EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
    // Names are written in the system's ANSI code page, as the game reads them.
    EXPECT_EQ(manifest.find("<activeCodePage"), std::string::npos);
    // The version block below is read from the file by path, so the module is no longer needed.
    FreeLibrary(module);

    DWORD ignored = 0;
    std::vector<char> version(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(version.size()), version.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(VerQueryValueW(version.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    unsigned major = 0, minor = 0;
    // Only the first two numbers are read. For example, "2.7.1" gives 2 and 7, which must match
    // the high and low words of dwFileVersionMS.
    ASSERT_EQ(std::sscanf(KITSMITH_VERSION, "%u.%u", &major, &minor), 2);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), major);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), minor);
  }
}

}  // namespace
}  // namespace ks::views::win32
