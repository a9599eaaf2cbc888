#pragma once

// TForm1 is the program's one window on Windows, made with the Windows API itself. Its
// components come from the table that ui/form_reader.py writes from the window definition
// (ui_form1.h), so this file holds no place, size, caption or colour of its own.
// demo::Demonstration owns the trace state, the step machine and the scene; after every
// press and tick it hands this class (the SceneView) the scene before and after, and the
// window changes what differs: the texts of the cells and the screen, the buttons, the
// focus, and it repaints the rows and cells whose marks changed. The marks are painted from
// the core's scene itself, so the window keeps no copy of them. Clicks (WM_COMMAND) and the
// ticks of the waitable timer go to the core unchanged.

#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accessible_names.h"
#include "demonstration.h"
#include "facts.h"
#include "form_table.h"
#include "gdi.h"
#include "interfaces.h"
#include "narration.h"
#include "notifier.h"
#include "step_timer.h"

class TForm1 : public demo::SceneView {
 public:
  explicit TForm1(HINSTANCE instance);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Creates the window and its components, runs FormCreate, and centres the window on
  // the screen's work area, scaled down where it is smaller; the caller shows the window.
  bool Create();
  HWND Handle() const { return hwnd_; }

  void Show(const demo::Scene& before, const demo::Scene& after) override;

  // For the tests: the component of that name, the listing's rows, the core and the timer.
  HWND Component(const char* name) const;
  HWND Row(int line) const { return rows_.at(static_cast<std::size_t>(line - 1)); }
  HWND Button(demo::Button button) const { return buttons_[static_cast<std::size_t>(button)]; }
  const demo::Demonstration& Core() const { return *core_; }
  WaitableStepTimer& Timer1() { return Timer1_; }
  int Dpi() const { return dpi_; }
  // The side the buttons' pictures are drawn at, and the side of the set they come from.
  int PictureSide() const { return pictureSide_; }
  int PictureSet() const { return pictureSet_; }
  // Whether the controls carry the narrator's names, and the UIA notification is there.
  bool NamesControls() const { return names_.Available(); }
  bool Notifies() const { return notifier_.Available(); }
  // The words the last press or tick gave the screen reader.
  const std::wstring& LastNews() const { return lastNews_; }
  // Called when the window has shown a press or tick: the tests and the pacing bench.
  void OnShown(std::function<void()> shown) { shown_ = std::move(shown); }

  void bbStartClick() { core_->bbStartClick(); }
  void bbNextClick() { core_->bbNextClick(); }
  void bbStopClick() { core_->bbStopClick(); }
  void bbAutoClick() { core_->bbAutoClick(); }
  void bbPauseAutoClick() { core_->bbPauseAutoClick(); }
  void Timer1Timer() { core_->Timer1Timer(); }

 private:
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Messages that the panels pass up to the window: commands, colours, drawing.
  bool OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  void CreateComponents();
  void BuildListing();
  void BindArrayCells();
  void FormCreate();
  void Layout();  // places and sizes everything, and makes the fonts, at the current dpi
  int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }

  void PaintPanel(HWND hwnd, HDC dc);
  void PaintCell(HWND hwnd, HDC dc, int slot);
  void DrawButton(const DRAWITEMSTRUCT& item);
  HBRUSH StaticColours(HWND control, HDC dc);
  COLORREF BackgroundOf(int index) const;
  HBRUSH Brush(COLORREF colour);

  void OnCommand(HWND control, int code);
  void OnTabChanged();
  void ShowButtons(const demo::Scene& before, const demo::Scene& after);
  void ShowScreen(const demo::Scene& before, const demo::Scene& after);
  // The spoken names of the rows and cells whose state changed; all of them with `all`.
  void NameWhatChanged(const demo::Scene& before, const demo::Scene& after, bool all);

  int IndexOf(HWND hwnd) const;
  int IndexOf(const char* name) const;

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;  // the scale everything is laid out at: the screen's dpi, or less (work_area.h)
  std::vector<HWND> windows_;     // one per row of the component table
  std::vector<gdi::Font> fonts_;  // one per row of the component table, at the current dpi
  gdi::Font codeFont_;            // the listing's rows
  gdi::Font windowFont_;
  std::vector<HWND> rows_;                                     // the code-line labels, line 1 first
  std::vector<HWND> numbers_;                                  // the line-number labels
  std::array<HWND, demo::Scene::kCells> cells_{};              // z_i, then za0..za10
  std::array<HWND, demo::Scene::kButtons> buttons_{};          // in the order of demo::Button
  std::array<gdi::Bitmap, demo::Scene::kButtons> pictures_{};  // at the current dpi
  std::array<gdi::Bitmap, demo::Scene::kButtons> greyed_{};    // the same, disabled
  int pictureSide_ = 24;
  int pictureSet_ = 24;
  std::map<COLORREF, gdi::Brush> brushes_;
  std::vector<HWND> pages_;
  HWND tabs_ = nullptr;
  HWND mOut_ = nullptr;
  HWND memo1_ = nullptr;
  HWND focusOnLeave_ = nullptr;

  WaitableStepTimer Timer1_;
  std::unique_ptr<demo::Demonstration> core_;
  demo::Narrator narrator_;
  AccessibleNames names_;
  Notifier notifier_;
  std::wstring lastNews_;
  std::function<void()> shown_;
  bool created_ = false;  // the window as it first shows is no news
};

// UTF-8 to UTF-16, for the core's texts.
std::wstring Wide(std::string_view text);
