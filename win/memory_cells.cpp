#include "memory_cells.h"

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
    if (was != now) {
      InvalidateRect(cells_[slot], nullptr, FALSE);
    }
  }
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
  FrameRect(dc, &area, brushes.Of(GetSysColor(COLOR_WINDOWFRAME)));
  InflateRect(&area, -1, -1);
  DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  FillRect(dc, &area,
           brushes.Of(look::MarkColour(scene.cells[static_cast<std::size_t>(slot)].mark)));
  wchar_t caption[32] = {};
  GetWindowTextW(cell, caption, static_cast<int>(std::size(caption)));
  gdi::Selection selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  DrawTextW(dc, caption, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
