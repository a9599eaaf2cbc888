#pragma once

// The memory view: the cell of i (z_i) and the cells of A[0..10] (za0 .. za10), panels of the
// window found by their names. A cell shows the caption the core gives it; its face is
// painted in the colour of its mark, read from the core's scene.

#include <windows.h>

#include <array>
#include <functional>

#include "look.h"
#include "scene.h"

class MemoryCells {
 public:
  // find gives the window's component of a name.
  void BindArrayCells(const std::function<HWND(const char*)>& find);
  // Gives every cell whose caption changed its new one, and repaints every cell that changed.
  void Show(const demo::Scene& before, const demo::Scene& after);
  // The slot of the cell (0 for i, 1 + k for A[k]), or -1 for any other window.
  int SlotOf(HWND hwnd) const;
  // A single border, the raised bevel, the face in the colour of its mark and the caption.
  void PaintCell(HWND cell, HDC dc, const demo::Scene& scene, HFONT font, COLORREF text,
                 look::Brushes& brushes) const;

  HWND Cell(int slot) const { return cells_.at(static_cast<std::size_t>(slot)); }
  const std::array<HWND, demo::Scene::kCells>& Cells() const { return cells_; }

 private:
  // With the system's colours only, and a frame for each mark (demo::high_contrast).
  static void PaintInHighContrast(HDC dc, RECT area, demo::Mark mark, const wchar_t* caption,
                                  HFONT font, look::Brushes& brushes);

  std::array<HWND, demo::Scene::kCells> cells_{};  // z_i, then za0..za10
};
