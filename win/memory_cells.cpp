/*
 * Binds the cell windows to slots, updates them from scene changes and paints them. The slot
 * number ties it together: cells_ and the scene's cells share one order, so BindArrayCells must
 * run before Show or PaintCell can match a window to its scene entry. Show sets captions and
 * invalidates; PaintCell later reads the caption back from the window but takes the mark from the
 * scene it is given.
 */
#include "memory_cells.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "demonstration.h"
#include "text.h"

void MemoryCells::BindArrayCells(const std::function<HWND(const char*)>& find) {
  cells_[0] = find("z_i");
  for (int k = 0; k < demo::kElements; ++k) {
    cells_[static_cast<std::size_t>(1 + k)] = find(("za" + std::to_string(k)).c_str());
  }
}

void MemoryCells::Show(const demo::Scene& before, const demo::Scene& after) {
  for (std::size_t slot = 0; slot < cells_.size(); ++slot) {
    const demo::CellScene& was = before.cells[slot];
    const demo::CellScene& now = after.cells[slot];
    if (was.text != now.text) {
      SetWindowTextW(cells_[slot], Wide(now.text).c_str());
    }
    // Also catches a cell whose mark alone changed, which the caption test above misses.
    if (was != now) {
      InvalidateRect(cells_[slot], nullptr, FALSE);
    }
  }
}

void MemoryCells::PaintInHighContrast(HDC dc, RECT area, demo::Mark mark, const wchar_t* caption,
                                      HFONT font, look::Brushes& brushes) {
  using demo::high_contrast::Frame;
  using demo::high_contrast::State;
  const auto& look = demo::high_contrast::LookOf(mark == demo::Mark::Read      ? State::ReadCell
                                                 : mark == demo::Mark::Written ? State::WrittenCell
                                                                               : State::Cell);
  FillRect(dc, &area, brushes.Of(look::ToColorRef(look.background)));
  // The frame tells the marks apart where colours alone might not: thin, dashed or thick.
  const int width = look.frame == Frame::Thin ? 1 : std::max<int>(2, (area.bottom - area.top) / 14);
  if (look.frame != Frame::None) {
    LOGBRUSH stroke{BS_SOLID, look::ToColorRef(look.frameColour), 0};
    // A geometric pen, since a cosmetic one is limited to a width of 1 and could not draw thick
    // dashes.
    const DWORD style = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER |
                        (look.frame == Frame::Dashed ? PS_DASH : PS_SOLID);
    const gdi::Pen pen(ExtCreatePen(style, static_cast<DWORD>(width), &stroke, 0, nullptr));
    gdi::Selection selectedPen(dc, pen.get());
    gdi::Selection selectedBrush(dc, GetStockObject(NULL_BRUSH));
    // The pen is centred on its path, so the path moves in by half the width. Rectangle leaves out
    // its right and bottom edge, hence 1 more for an even width: at width 4 in a 100 pixel cell
    // the path runs from 2 to 98 and the ink fills 0 to 100.
    const int inset = width / 2;
    Rectangle(dc, area.left + inset, area.top + inset, area.right - inset + (width % 2 == 0),
              area.bottom - inset + (width % 2 == 0));
  }
  InflateRect(&area, -width, -width);
  gdi::Selection selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look::ToColorRef(look.text));
  DrawTextW(dc, caption, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

int MemoryCells::SlotOf(HWND hwnd) const {
  for (std::size_t slot = 0; slot < cells_.size(); ++slot) {
    if (cells_[slot] == hwnd) {
      return static_cast<int>(slot);
    }
  }
  return -1;
}

void MemoryCells::PaintCell(HWND cell, HDC dc, const demo::Scene& scene, HFONT font, COLORREF text,
                            look::Brushes& brushes) const {
  const int slot = SlotOf(cell);
  if (slot < 0) {
    return;
  }
  RECT area{};
  GetClientRect(cell, &area);
  const demo::Mark mark = scene.cells[static_cast<std::size_t>(slot)].mark;
  wchar_t caption[32] = {};
  GetWindowTextW(cell, caption, static_cast<int>(std::size(caption)));
  if (brushes.HighContrast()) {
    PaintInHighContrast(dc, area, mark, caption, font, brushes);
    return;
  }
  FrameRect(dc, &area, brushes.Of(GetSysColor(COLOR_WINDOWFRAME)));
  InflateRect(&area, -1, -1);
  // BF_ADJUST shrinks area to the inside of the bevel, so the fill below does not paint over it.
  DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  FillRect(dc, &area, brushes.Of(look::MarkColour(mark)));
  gdi::Selection selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  DrawTextW(dc, caption, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
