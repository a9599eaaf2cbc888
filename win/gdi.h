#pragma once

// Owners of GDI objects, so that nothing leaks when a font or brush is made again.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace gdi {

struct ObjectDeleter {
  void operator()(HGDIOBJ object) const {
    if (object != nullptr) {
      DeleteObject(object);
    }
  }
};

template <typename Handle>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, ObjectDeleter>;

using Font = Owned<HFONT>;
using Brush = Owned<HBRUSH>;
using Bitmap = Owned<HBITMAP>;
using Pen = Owned<HPEN>;

struct DcDeleter {
  void operator()(HDC dc) const {
    if (dc != nullptr) {
      DeleteDC(dc);
    }
  }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

// The header of a 32-bit top-down DIB, the one pixel layout the program draws into and
// reads back.
inline BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Selects an object into a DC for the life of the holder.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selection() { SelectObject(dc_, previous_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace gdi
