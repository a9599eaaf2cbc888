/*
 * Shows a program as two parallel columns of static controls, code rows and line numbers, and
 * scrolls by moving them. BuildListing creates the controls without a size, and Place gives them
 * font, height and position, counted from first_. On each new scene Show either replaces the
 * controls, scrolls through KeepInView, or invalidates just the rows whose marks changed. The
 * colours are not stored: Colours works them out from the scene whenever a control is painted.
 */
#include "code_listing.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "a11y_listing.h"
#include "control_ids.h"
#include "facts.h"
#include "own_program.h"
#include "text.h"

void CodeListing::BuildListing(HINSTANCE instance, HWND codePanel, HWND numberPanel,
                               const demo::Scene& scene) {
  instance_ = instance;
  codePanel_ = codePanel;
  numberPanel_ = numberPanel;
  // Make creates the children on these panels, so the three handles must be set before it runs.
  Make(scene);
}

// Appends to rows_ and numbers_, so both must be empty on entry; Show clears them before calling
// it again. Each turn adds to both, which keeps them the same length, as Place relies on.
void CodeListing::Make(const demo::Scene& scene) {
  program_ = scene.program;
  first_ = 1;
  const int lines = demo::LineCount(scene);
  for (int line = 1; line <= lines; ++line) {
    const auto rowId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kRow + line));
    const auto numberId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kNumber + line));
    // Tabs are expanded when a static control draws its text, as the listing needs.
    rows_.push_back(CreateWindowExW(0, a11y::RowClass(instance_),
                                    Wide(demo::LineText(scene, line)).c_str(),
                                    WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 0, 0,
                                    0, 0, codePanel_, rowId, instance_, nullptr));
    numbers_.push_back(CreateWindowExW(0, WC_STATICW, std::to_wstring(line).c_str(),
                                       WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_RIGHT, 0, 0, 0, 0,
                                       numberPanel_, numberId, instance_, nullptr));
  }
}

int CodeListing::LinesInView() const {
  RECT panel{};
  GetClientRect(codePanel_, &panel);
  // Counts whole rows only: a panel 205 high with rows of 20 holds 10. The inner max prevents a
  // division by zero, the outer one keeps a very low panel at one line.
  return std::max(1, static_cast<int>(panel.bottom) / std::max(1, rowHeight_));
}

void CodeListing::Place(HFONT codeFont) {
  // The handle is kept for later scrolls and rebuilds, so the font must live as long as the
  // listing uses it.
  font_ = codeFont;
  rowHeight_ = look::TextExtent(codeFont, L"0").cy;
  const int top = (first_ - 1) * rowHeight_;
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    for (HWND row : {rows_[k], numbers_[k]}) {
      RECT panel{};
      GetClientRect(GetParent(row), &panel);
      SendMessageW(row, WM_SETFONT, reinterpret_cast<WPARAM>(codeFont), FALSE);
      SetWindowPos(row, nullptr, 0, static_cast<int>(k) * rowHeight_ - top, panel.right, rowHeight_,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

bool CodeListing::KeepInView(int line) {
  const int inView = LinesInView();
  if (line < 1 || Lines() <= inView) {
    return false;
  }
  int first = first_;
  // A line of context past the current one where the listing goes on.
  const int last = std::min(Lines(), line + 1);
  if (line < first) {
    first = line;
  } else if (last > first + inView - 1) {
    first = last - inView + 1;
  }
  first = std::clamp(first, 1, Lines() - inView + 1);
  if (first == first_) {
    return false;
  }
  first_ = first;
  Place(font_);
  return true;
}

bool CodeListing::Show(const demo::Scene& before, const demo::Scene& after) {
  // Compares pointers, not text: the same source held in another program object still gets new
  // rows. A true result tells the caller that handles it kept from Rows are no longer valid.
  if (after.program != program_) {
    // The old rows go once the new ones stand, so the panels never show nothing.
    std::vector<HWND> old = std::move(rows_);
    old.insert(old.end(), numbers_.begin(), numbers_.end());
    // A moved-from vector has no guaranteed content, so it is cleared before Make appends to it.
    rows_.clear();
    numbers_.clear();
    Make(after);
    if (font_ != nullptr) {
      Place(font_);
    }
    KeepInView(after.line);
    for (HWND window : old) {
      DestroyWindow(window);
    }
    return true;
  }
  // A scroll puts different lines at each position, so both panels are invalidated whole and the
  // row by row check is skipped.
  if (KeepInView(after.line)) {
    InvalidateRect(codePanel_, nullptr, TRUE);
    InvalidateRect(numberPanel_, nullptr, TRUE);
    return false;
  }
  for (int line = 1; line <= Lines(); ++line) {
    const bool was = line == before.line, now = line == after.line;
    if (was != now || demo::Contains(before.block, line) != demo::Contains(after.block, line)) {
      InvalidateRect(Row(line), nullptr, TRUE);
    }
  }
  return false;
}

HBRUSH CodeListing::Colours(HWND control, HDC dc, const demo::Scene& scene,
                            look::Brushes& brushes) const {
  const int id = GetDlgCtrlID(control);
  // The range test comes first because Row throws outside it. The handle test matters while Show
  // has old and new rows standing together under the same ids: an old one gets nullptr.
  if (id > ids::kRow && id <= ids::kRow + Lines() && Row(id - ids::kRow) == control) {
    const int line = id - ids::kRow;
    if (brushes.HighContrast()) {
      using demo::high_contrast::State;
      // High contrast gives a row a single state, and the current line wins over the active block.
      const auto& look =
          demo::high_contrast::LookOf(line == scene.line                  ? State::CurrentLine
                                      : demo::Contains(scene.block, line) ? State::ActiveLine
                                                                          : State::Line);
      SetTextColor(dc, look::ToColorRef(look.text));
      SetBkColor(dc, look::ToColorRef(look.background));
      return brushes.Of(look::ToColorRef(look.background));
    }
    const COLORREF background =
        look::ToColorRef(line == scene.line ? demo::Colour::Yellow : demo::Colour::White);
    // Here the two marks are independent: a current line inside the active block is blue on
    // yellow.
    SetTextColor(dc, look::ToColorRef(demo::Contains(scene.block, line) ? demo::Colour::Blue
                                                                        : demo::Colour::Black));
    // The background behind the letters and the returned brush must be the same colour, or the
    // text would stand in a strip of another shade.
    SetBkColor(dc, background);
    return brushes.Of(background);
  }
  if (id > ids::kNumber && id <= ids::kNumber + static_cast<int>(numbers_.size()) &&
      numbers_[static_cast<std::size_t>(id - ids::kNumber - 1)] == control) {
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
