/*
 * Builds the listing as pairs of static controls, a row and its number, and colours them from the
 * scene passed in. BuildListing fills both vectors in step, Place sizes and stacks the pairs, Show
 * invalidates the rows whose marks changed, and Colours supplies the new colours when those rows
 * are painted.
 */
#include "code_listing.h"

#include <commctrl.h>

#include <string>

#include "a11y_listing.h"
#include "control_ids.h"
#include "facts.h"
#include "sample_program.h"
#include "text.h"

void CodeListing::BuildListing(HINSTANCE instance, HWND codePanel, HWND numberPanel) {
  int line = 1;
  for (const std::string_view text : demo::kProgramLines) {
    const auto rowId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kRow + line));
    const auto numberId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kNumber + line));
    // Tabs are expanded when a static control draws its text, as the listing needs.
    rows_.push_back(CreateWindowExW(0, a11y::RowClass(instance), Wide(text).c_str(),
                                    WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 0, 0,
                                    0, 0, codePanel, rowId, instance, nullptr));
    numbers_.push_back(CreateWindowExW(0, WC_STATICW, std::to_wstring(line).c_str(),
                                       WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_RIGHT, 0, 0, 0, 0,
                                       numberPanel, numberId, instance, nullptr));
    ++line;
  }
}

void CodeListing::Place(HFONT codeFont) {
  // One height serves both columns, which keeps each number level with its row. At a height of 16,
  // the third pair stands at 32.
  const int rowHeight = look::TextExtent(codeFont, L"0").cy;
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    for (HWND row : {rows_[k], numbers_[k]}) {
      RECT panel{};
      // Row and number have different parents, so each takes the width of its own panel; a resized
      // panel needs Place again.
      GetClientRect(GetParent(row), &panel);
      SendMessageW(row, WM_SETFONT, reinterpret_cast<WPARAM>(codeFont), FALSE);
      SetWindowPos(row, nullptr, 0, static_cast<int>(k) * rowHeight, panel.right, rowHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

void CodeListing::Show(const demo::Scene& before, const demo::Scene& after) {
  for (int line = 1; line <= Lines(); ++line) {
    const bool was = line == before.line, now = line == after.line;
    // Either mark is enough to repaint. If the line moves from 4 to 5 within an unchanged block,
    // only rows 4 and 5 are invalidated.
    if (was != now || demo::Contains(before.block, line) != demo::Contains(after.block, line)) {
      InvalidateRect(Row(line), nullptr, TRUE);
    }
  }
}

HBRUSH CodeListing::Colours(HWND control, HDC dc, const demo::Scene& scene,
                            look::Brushes& brushes) const {
  const int id = GetDlgCtrlID(control);
  // The range is tested first because Row throws for a line outside the listing. The handle is
  // compared too, as an id alone does not prove that the control is a row.
  if (id > ids::kRow && id <= ids::kRow + Lines() && Row(id - ids::kRow) == control) {
    const int line = id - ids::kRow;
    if (brushes.HighContrast()) {
      using demo::high_contrast::State;
      // One state is chosen here, so the current line wins over the active block when a row is
      // both.
      const auto& look =
          demo::high_contrast::LookOf(line == scene.line                  ? State::CurrentLine
                                      : demo::Contains(scene.block, line) ? State::ActiveLine
                                                                          : State::Line);
      SetTextColor(dc, look::ToColorRef(look.text));
      SetBkColor(dc, look::ToColorRef(look.background));
      return brushes.Of(look::ToColorRef(look.background));
    }
    // Here the marks are independent: the current line sets the background and the block sets the
    // text, so a row with both is blue on yellow.
    const COLORREF background =
        look::ToColorRef(line == scene.line ? demo::Colour::Yellow : demo::Colour::White);
    SetTextColor(dc, look::ToColorRef(demo::Contains(scene.block, line) ? demo::Colour::Blue
                                                                        : demo::Colour::Black));
    // The text background and the returned brush must agree, or the letters would stand in boxes
    // of another colour.
    SetBkColor(dc, background);
    return brushes.Of(background);
  }
  if (id > ids::kNumber && id <= ids::kNumber + static_cast<int>(numbers_.size()) &&
      numbers_[static_cast<std::size_t>(id - ids::kNumber - 1)] == control) {
    // Numbers ignore the scene, so Show has no need to repaint them.
    if (brushes.HighContrast()) {
      const auto& look = demo::high_contrast::LookOf(demo::high_contrast::State::LineNumber);
      SetTextColor(dc, look::ToColorRef(look.text));
      SetBkColor(dc, look::ToColorRef(look.background));
      return brushes.Of(look::ToColorRef(look.background));
    }
    SetTextColor(dc, look::ToColorRef(demo::Colour::LineNumber));
    SetBkColor(dc, look::ToColorRef(demo::Colour::White));
    return brushes.Of(look::ToColorRef(demo::Colour::White));
  }
  return nullptr;
}
