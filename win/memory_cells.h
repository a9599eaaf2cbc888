#pragma once

// The memory view. For the sample: the cell of i (z_i) and the cells of A[0..10] (za0 ..
// za10), panels of the window found by their names. For a learner's own program: one cell
// per scalar and per element, made when the program is shown and laid out from its
// declarations on a panel of their own over the sample's cells (the scalars on a line, each
// array in rows with its indexes, a two-dimensional one as a grid), which scrolls where they
// do not fit. A cell shows the caption the core gives it; its face is painted in the colour
// of its mark, read from the core's scene.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdi.h"
#include "look.h"
#include "scene.h"

class MemoryCells {
 public:
  using MakeCell = std::function<HWND(HWND parent, int id)>;

  // find gives the window's component of a name.
  void BindArrayCells(const std::function<HWND(const char*)>& find);
  // The panel a learner's program's cells stand on (hidden while the sample is shown), and
  // how a cell window is made.
  void BindOwnMemory(HWND ownMemory, MakeCell make);
  // At the window's dpi: the fonts of a learner's program's cells and where they stand.
  void Place(int dpi);
  // Gives every cell whose caption changed its new one, and repaints every cell that changed;
  // a scene of another program gets its own cells (true then: the cells are other windows).
  bool Show(const demo::Scene& before, const demo::Scene& after);
  // The slot of the cell (for the sample 0 for i, 1 + k for A[k]), or -1 for any other window.
  int SlotOf(HWND hwnd) const;
  // A single border, the raised bevel, the face in the colour of its mark and the caption;
  // font is the sample's cells' own.
  void PaintCell(HWND cell, HDC dc, const demo::Scene& scene, HFONT font, COLORREF text,
                 look::Brushes& brushes) const;
  // The panel of a learner's program's cells: its names and indexes on the colours given.
  bool PaintsMemory(HWND hwnd) const { return hwnd == ownMemory_ && hwnd != nullptr; }
  void PaintMemory(HDC dc, COLORREF text, COLORREF background, look::Brushes& brushes) const;
  // WM_VSCROLL and WM_MOUSEWHEEL of that panel.
  void OnScroll(UINT message, WPARAM wParam);

  HWND Cell(int slot) const { return cells_.at(static_cast<std::size_t>(slot)); }
  const std::vector<HWND>& Cells() const { return cells_; }
  HWND OwnMemory() const { return ownMemory_; }
  // Scrolls the panel so the cell stands whole in view (a learner's program's cells only).
  void ScrollIntoView(int slot);

 private:
  // With the system's colours only, and a frame for each mark (demo::high_contrast).
  static void PaintInHighContrast(HDC dc, RECT area, demo::Mark mark, const wchar_t* caption,
                                  HFONT font, look::Brushes& brushes);
  void MakeOwn(const demo::Scene& scene);
  void LayOut(const demo::Scene& scene);
  void PlaceOwn();
  void SetScroll(int to);
  int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }

  struct Caption {
    RECT at;  // at 96 dpi, in the panel's content
    std::wstring text;
    UINT align;
  };

  std::vector<HWND> sampleCells_;  // z_i, then za0..za10
  std::vector<HWND> cells_;        // the cells shown now: the sample's or the program's
  std::vector<HWND> hidden_;       // the sample's parts under the program's cells
  std::shared_ptr<const demo::OwnProgram> program_;
  HWND ownMemory_ = nullptr;
  MakeCell make_;
  int dpi_ = 96;
  std::vector<RECT> places_;  // each of the program's cells at 96 dpi, in the panel's content
  std::vector<Caption> captions_;
  int contentHeight_ = 0;  // at 96 dpi
  int scroll_ = 0;         // pixels of the content above the panel's top
  gdi::Font cellFont_, smallFont_, smallestFont_, captionFont_;
};
