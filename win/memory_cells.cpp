/*
 * Shows a scene's memory as child windows, either the window's fixed sample cells or a set made
 * afresh for each learner's program. Show drives it: when the scene's program changes it lays out,
 * creates and places the new cells, otherwise it updates just the cells that differ. Layout is
 * kept at 96 dpi and scaled when windows are placed or captions painted, so a new dpi or scroll
 * position needs no new layout. The slot, an index into the scene's cells, ties together window,
 * place and mark. A null program_ means the sample is shown, and the scrolling and placing paths
 * then do nothing.
 */
#include "memory_cells.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "control_ids.h"
#include "demonstration.h"
#include "own_program.h"
#include "text.h"

namespace {

// A learner's program's cells at 96 dpi: smaller than the sample's eleven, so that a row of
// ten and a grid of ten by ten fit the panel's width.
constexpr int kCellWidth = 52;
constexpr int kCellHeight = 28;
constexpr int kStride = 56;       // from one cell to the next along a row
constexpr int kIndexHeight = 14;  // an index under a cell or over a column
constexpr int kRowStride = kCellHeight + kIndexHeight + 4;
constexpr int kGridStride = kCellHeight + 4;
constexpr int kLeft = 8;
constexpr int kRowIndexWidth = 26;  // a grid's row indexes, left of its cells
// The last cell of a row of eleven ends exactly here: 8 + 10 * 56 + 52 = 620. A grid of ten
// columns starts at 38 and ends at 594.
constexpr int kContentWidth = 620;  // room left for the scroll bar
constexpr int kWheelStep = kRowStride;

RECT At(int x, int y, int width, int height) {
  return RECT{x, y, x + width, y + height};
}

}  // namespace

// Slot 0 takes i and slot 1 + k takes A[k], the order in which scene.cells is read later. The copy
// into cells_ makes the sample the view shown until Show meets a program.
void MemoryCells::BindArrayCells(const std::function<HWND(const char*)>& find) {
  sampleCells_.assign(demo::Scene::kCells, nullptr);
  sampleCells_[0] = find("z_i");
  for (int k = 0; k < demo::kElements; ++k) {
    sampleCells_[static_cast<std::size_t>(1 + k)] = find(("za" + std::to_string(k)).c_str());
  }
  cells_ = sampleCells_;
}

void MemoryCells::BindOwnMemory(HWND ownMemory, MakeCell make) {
  ownMemory_ = ownMemory;
  make_ = std::move(make);
}

// Assigning the new fonts deletes the old ones. That works because this class selects them just
// while painting and never hands them to a cell window.
void MemoryCells::Place(int dpi) {
  dpi_ = dpi;
  cellFont_ = look::MakeFont(L"Tahoma", 16, true, dpi);
  smallFont_ = look::MakeFont(L"Tahoma", 12, true, dpi);
  smallestFont_ = look::MakeFont(L"Tahoma", 9, true, dpi);
  captionFont_ = look::MakeFont(L"Tahoma", 12, true, dpi);
  if (program_) {
    PlaceOwn();
  }
}

// Fills places_ by slot, collects captions_ and sets contentHeight_, all in 96 dpi units. Scalars
// come first wherever they were declared, then the arrays in the order of layout.variables.
void MemoryCells::LayOut(const demo::Scene& scene) {
  const lang::Layout& layout = scene.program->layout;
  places_.assign(layout.cells.size(), RECT{});
  captions_.clear();
  int y = 4;
  int x = kLeft;
  bool scalars = false;
  for (std::size_t slot = 0; slot < layout.cells.size(); ++slot) {
    const lang::Cell& cell = layout.cells[slot];
    if (layout.variables[static_cast<std::size_t>(cell.variable)].dimensions != 0) {
      continue;
    }
    // Eleven scalars fit a line: the eleventh starts at 568 and ends at 620, which is not past the
    // limit. The twelfth would start at 624 and wraps.
    if (x + kCellWidth > kContentWidth) {
      x = kLeft;
      y += kRowStride;
    }
    captions_.push_back({At(x, y, kCellWidth, kIndexHeight + 2), Wide(cell.name), DT_CENTER});
    // The name takes 16 pixels and the cell 28, so 44 of the 46 in kRowStride are used and 2
    // separate the rows.
    places_[slot] = At(x, y + kIndexHeight + 2, kCellWidth, kCellHeight);
    x += kStride;
    scalars = true;
  }
  if (scalars) {
    y += kRowStride + 6;
  }
  for (const lang::Variable& variable : layout.variables) {
    if (variable.dimensions == 0) {
      continue;
    }
    captions_.push_back(
        {At(kLeft, y, kContentWidth - kLeft, 16), Wide(variable.name + ":"), DT_LEFT});
    y += 18;
    if (variable.dimensions == 1) {
      // Up to eleven elements stay on one row; twelve are split into ten and two. perRow is a
      // divisor below, so an array needs at least one cell.
      const int perRow = variable.cell_count <= 11 ? variable.cell_count : 10;
      for (int k = 0; k < variable.cell_count; ++k) {
        const int left = kLeft + (k % perRow) * kStride;
        const int top = y + (k / perRow) * kRowStride;
        places_[static_cast<std::size_t>(variable.first_cell + k)] =
            At(left, top, kCellWidth, kCellHeight);
        captions_.push_back({At(left, top + kCellHeight, kCellWidth, kIndexHeight),
                             std::to_wstring(variable.low[0] + k), DT_CENTER});
      }
      // The division rounds up: 12 cells at 10 a row give (12 + 9) / 10 = 2 rows, so y moves on by
      // 2 * 46 + 4 = 96.
      y += ((variable.cell_count + perRow - 1) / perRow) * kRowStride + 4;
      continue;
    }
    // Both bounds belong to the array, so 0 to 2 makes three rows.
    const int rows = variable.high[0] - variable.low[0] + 1;
    const int columns = variable.high[1] - variable.low[1] + 1;
    const int left = kLeft + kRowIndexWidth + 4;
    for (int c = 0; c < columns; ++c) {
      captions_.push_back({At(left + c * kStride, y, kCellWidth, kIndexHeight),
                           std::to_wstring(variable.low[1] + c), DT_CENTER});
    }
    y += kIndexHeight + 2;
    for (int r = 0; r < rows; ++r) {
      const int top = y + r * kGridStride;
      captions_.push_back({At(kLeft, top, kRowIndexWidth, kCellHeight),
                           std::to_wstring(variable.low[0] + r), DT_RIGHT});
      for (int c = 0; c < columns; ++c) {
        // Elements are numbered row by row. With first_cell 5 and 4 columns, row 2, column 1 is
        // slot 5 + 2 * 4 + 1 = 14.
        places_[static_cast<std::size_t>(variable.first_cell + r * columns + c)] =
            At(left + c * kStride, top, kCellWidth, kCellHeight);
      }
    }
    y += rows * kGridStride + 6;
  }
  contentHeight_ = y;
}

// The id holds the slot, and SlotOf subtracts kCell to get it back. Clearing cells_ destroys no
// window: Show keeps the old handles and destroys them afterwards. The new cells get their
// position from PlaceOwn.
void MemoryCells::MakeOwn(const demo::Scene& scene) {
  cells_.clear();
  for (std::size_t slot = 0; slot < scene.cells.size(); ++slot) {
    HWND cell = make_(ownMemory_, ids::kCell + static_cast<int>(slot));
    SetWindowTextW(cell, Wide(scene.cells[slot].text).c_str());
    cells_.push_back(cell);
  }
}

// Sets the scroll bar, clamps scroll_ and moves the cells to match. Called after a new layout, a
// new dpi and every change of scroll_.
void MemoryCells::PlaceOwn() {
  RECT client{};
  GetClientRect(ownMemory_, &client);
  const int content = Scale(contentHeight_);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMin = 0;
  // nMax is itself a valid position, hence the minus one. With 500 pixels of content and a page of
  // 300 the furthest position is 499 - 300 + 1 = 200, the same limit the clamp below uses.
  info.nMax = content > 0 ? content - 1 : 0;
  info.nPage = static_cast<UINT>(client.bottom);
  SetScrollInfo(ownMemory_, SB_VERT, &info, TRUE);
  // Setting the range can show or hide the bar and so change the client area, which is why it is
  // read again before the clamp.
  GetClientRect(ownMemory_, &client);
  scroll_ = std::clamp(scroll_, 0, std::max(0, content - static_cast<int>(client.bottom)));
  info.fMask = SIF_POS;
  info.nPos = scroll_;
  SetScrollInfo(ownMemory_, SB_VERT, &info, TRUE);
  for (std::size_t slot = 0; slot < cells_.size() && slot < places_.size(); ++slot) {
    const RECT& p = places_[slot];
    const int left = Scale(p.left), top = Scale(p.top);
    // The size is the difference of two scaled edges, so rounding does not shift the right edge.
    // At 120 dpi a cell from 8 to 60 runs from 10 to 75 and is 65 wide.
    SetWindowPos(cells_[slot], nullptr, left, top - scroll_, Scale(p.right) - left,
                 Scale(p.bottom) - top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Names and indexes are painted on the panel itself, not moved with the cells, so the panel has
  // to be redrawn.
  InvalidateRect(ownMemory_, nullptr, TRUE);
}

void MemoryCells::SetScroll(int to) {
  if (to != scroll_) {
    scroll_ = to;
    PlaceOwn();
  }
}

void MemoryCells::ScrollIntoView(int slot) {
  if (!program_ || slot < 0 || static_cast<std::size_t>(slot) >= places_.size()) {
    return;
  }
  RECT client{};
  GetClientRect(ownMemory_, &client);
  const RECT& p = places_[static_cast<std::size_t>(slot)];
  // With its index or name in view too.
  const int top = Scale(p.top - kIndexHeight - 4), bottom = Scale(p.bottom + kIndexHeight + 2);
  // At 96 dpi a cell from 300 to 328 asks for 282 to 344. A panel 200 high at scroll 0 moves to
  // 344 - 200 = 144, the least that shows it. A cell hidden above is aligned to the panel's top
  // instead.
  if (top < scroll_) {
    SetScroll(std::max(0, top));
  } else if (bottom > scroll_ + client.bottom) {
    SetScroll(bottom - static_cast<int>(client.bottom));
  }
}

void MemoryCells::OnScroll(UINT message, WPARAM wParam) {
  if (!program_) {
    return;
  }
  RECT client{};
  GetClientRect(ownMemory_, &client);
  int to = scroll_;
  if (message == WM_MOUSEWHEEL) {
    // A positive delta turns the wheel away from the user and moves towards the top. Parts of a
    // notch count in proportion: at 96 dpi a delta of 120 moves 46 pixels, one of 30 moves 12.
    to -= MulDiv(GET_WHEEL_DELTA_WPARAM(wParam), Scale(kWheelStep), WHEEL_DELTA);
  } else {
    switch (LOWORD(wParam)) {
      case SB_LINEUP:
        to -= Scale(kRowStride);
        break;
      case SB_LINEDOWN:
        to += Scale(kRowStride);
        break;
      case SB_PAGEUP:
        to -= client.bottom;
        break;
      case SB_PAGEDOWN:
        to += client.bottom;
        break;
      case SB_TOP:
        to = 0;
        break;
      case SB_BOTTOM:
        // Past the last valid position on purpose; the clamp at the end brings it back.
        to = Scale(contentHeight_);
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(ownMemory_, SB_VERT, &info);
        // The message carries just 16 bits of position, so while the thumb is dragged the full
        // value is taken from the scroll bar.
        to = LOWORD(wParam) == SB_THUMBTRACK ? info.nTrackPos : HIWORD(wParam);
        break;
      }
      // Other codes, such as SB_ENDSCROLL, carry no movement.
      default:
        return;
    }
  }
  SetScroll(
      std::clamp(to, 0, std::max(0, Scale(contentHeight_) - static_cast<int>(client.bottom))));
}

bool MemoryCells::Show(const demo::Scene& before, const demo::Scene& after) {
  // Programs are compared by pointer, not by content, so scenes of one run have to share the same
  // OwnProgram object or the cells are made again at each step.
  if (after.program != program_) {
    // Holds handles only when a program was shown, so the sample's cells never reach the
    // DestroyWindow loop below.
    std::vector<HWND> old = program_ ? cells_ : std::vector<HWND>{};
    program_ = after.program;
    scroll_ = 0;
    if (program_ && ownMemory_ != nullptr && make_) {
      LayOut(after);
      MakeOwn(after);
      PlaceOwn();
      // Going from one program to another finds the sample's parts hidden and listed already; the
      // list is kept until the sample returns.
      if (hidden_.empty()) {
        // The sample's cells and captions where the program's stand.
        RECT area{};
        GetWindowRect(ownMemory_, &area);
        for (HWND child = GetWindow(GetParent(ownMemory_), GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
          RECT rect{}, common{};
          GetWindowRect(child, &rect);
          // Shown on their page, which itself may be behind another tab now.
          if (child != ownMemory_ && (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0 &&
              IntersectRect(&common, &rect, &area)) {
            hidden_.push_back(child);
            ShowWindow(child, SW_HIDE);
          }
        }
      }
      ShowWindow(ownMemory_, SW_SHOW);
    } else {
      // Also reached when no panel or cell maker was bound. program_ is set back to null so that
      // the other methods treat cells_ as the sample's.
      program_ = nullptr;
      cells_ = sampleCells_;
      if (ownMemory_ != nullptr) {
        ShowWindow(ownMemory_, SW_HIDE);
      }
      for (HWND part : hidden_) {
        ShowWindow(part, SW_SHOW);
      }
      hidden_.clear();
      // The previous scene belonged to another program, so there is nothing to compare with and
      // each cell gets its text again.
      for (std::size_t slot = 0; slot < cells_.size() && slot < after.cells.size(); ++slot) {
        SetWindowTextW(cells_[slot], Wide(after.cells[slot].text).c_str());
        InvalidateRect(cells_[slot], nullptr, FALSE);
      }
    }
    for (HWND cell : old) {
      DestroyWindow(cell);
    }
    return true;
  }
  int inView = -1;
  bool wrote = false;
  for (std::size_t slot = 0;
       slot < cells_.size() && slot < after.cells.size() && slot < before.cells.size(); ++slot) {
    const demo::CellScene& was = before.cells[slot];
    const demo::CellScene& now = after.cells[slot];
    if (was.text != now.text) {
      SetWindowTextW(cells_[slot], Wide(now.text).c_str());
    }
    // A changed mark alone also needs a repaint. The background is not erased first, since
    // painting covers the whole cell.
    if (was != now) {
      InvalidateRect(cells_[slot], nullptr, FALSE);
      // What the step wrote, else what it read first, is brought into view.
      const bool written = now.mark == demo::Mark::Written;
      // The first written cell wins over any read one. If slot 2 was read and 5 and 7 were
      // written, inView goes from 2 to 5 and stays there.
      if ((written && !wrote) || (now.mark == demo::Mark::Read && inView < 0)) {
        inView = static_cast<int>(slot);
        wrote = written;
      }
    }
  }
  if (program_ && inView >= 0) {
    ScrollIntoView(inView);
  }
  return false;
}

void MemoryCells::PaintMemory(HDC dc, COLORREF text, COLORREF background,
                              look::Brushes& brushes) const {
  RECT area{};
  GetClientRect(ownMemory_, &area);
  FillRect(dc, &area, brushes.Of(background));
  gdi::Selection selected(dc, captionFont_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  for (const Caption& caption : captions_) {
    RECT at{Scale(caption.at.left), Scale(caption.at.top) - scroll_, Scale(caption.at.right),
            Scale(caption.at.bottom) - scroll_};
    // Captions wholly above or below the panel are skipped; those cut by its edge are still drawn.
    if (at.bottom < 0 || at.top > area.bottom) {
      continue;
    }
    DrawTextW(dc, caption.text.c_str(), -1, &at,
              caption.align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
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
    // A geometric pen is needed because a cosmetic one cannot be dashed at more than one pixel.
    const DWORD style = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER |
                        (look.frame == Frame::Dashed ? PS_DASH : PS_SOLID);
    const gdi::Pen pen(ExtCreatePen(style, static_cast<DWORD>(width), &stroke, 0, nullptr));
    // Declared after the pen, so it is destroyed first and the pen is out of the DC before it is
    // deleted.
    gdi::Selection selectedPen(dc, pen.get());
    gdi::Selection selectedBrush(dc, GetStockObject(NULL_BRUSH));
    const int inset = width / 2;
    // The pen straddles its path, so the path lies half a width inside. Rectangle leaves out its
    // right and bottom edge, and an even width needs one pixel back: 52 wide with a pen of 2
    // passes 52 - 1 + 1, the line lies at 51 and covers pixels 50 and 51.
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
  if (program_) {
    const int slot = GetDlgCtrlID(hwnd) - ids::kCell;
    // The id alone is not proof, as another window could have one in this range; the handle must
    // match too.
    return slot >= 0 && static_cast<std::size_t>(slot) < cells_.size() &&
                   cells_[static_cast<std::size_t>(slot)] == hwnd
               ? slot
               : -1;
  }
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
  if (slot < 0 || static_cast<std::size_t>(slot) >= scene.cells.size()) {
    return;
  }
  RECT area{};
  GetClientRect(cell, &area);
  const demo::Mark mark = scene.cells[static_cast<std::size_t>(slot)].mark;
  wchar_t caption[32] = {};
  // The text comes from the window, where Show put it, and at most 31 characters are taken; the
  // mark comes from the scene.
  GetWindowTextW(cell, caption, static_cast<int>(std::size(caption)));
  if (program_) {
    // The largest of the three faces the value fits in whole.
    font = cellFont_.get();
    for (HFONT smaller : {smallFont_.get(), smallestFont_.get()}) {
      // Tests the face chosen so far and steps down while it is too wide. In a cell 52 wide the
      // room is 46: a text of 60 in the large face and 44 in the middle one gets the middle. The
      // smallest is taken without a test.
      if (look::TextExtent(font, caption).cx <= area.right - 6) {
        break;
      }
      font = smaller;
    }
  }
  if (brushes.HighContrast()) {
    PaintInHighContrast(dc, area, mark, caption, font, brushes);
    return;
  }
  FrameRect(dc, &area, brushes.Of(GetSysColor(COLOR_WINDOWFRAME)));
  InflateRect(&area, -1, -1);
  // BF_ADJUST shrinks area to the inside of the bevel, so the fill after it leaves border and
  // bevel standing. A 52 by 28 cell keeps a face of 48 by 24.
  DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  FillRect(dc, &area, brushes.Of(look::MarkColour(mark)));
  gdi::Selection selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  DrawTextW(dc, caption, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
