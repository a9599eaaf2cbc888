#pragma once

// TForm1 is the program's one window on Windows, made with the Windows API itself. Its
// components come from the table that ui/form_reader.py writes from the window definition
// (form1_controls.h), so this file holds no place, size, caption or colour of its own.
// demo::Demonstration owns the trace state, the step machine and the scene; after every
// press and tick it hands this class (the SceneView) the scene before and after, and the
// window passes them to its rooms, one per view, as the Qt window does:
//   code_listing     the rows of the program and their line numbers
//   memory_cells     the cells of i and A, and how a cell is painted
//   output_screen    the screen's text box (and the Tab key of the text boxes)
//   own_program_page the third tab: the box of a learner's own program, the ready programs
//   picture_buttons  the five buttons: their pictures, drawing, enabling and the focus
//   accessibility    what a screen reader hears: the objects and the live region
// The window itself creates the components, lays them out at the window's dpi and places
// the window (Layout, PlaceOnWorkArea), and routes the messages. Clicks (WM_COMMAND) and the
// ticks of the waitable timer go to the core unchanged.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accessibility.h"
#include "code_listing.h"
#include "demonstration.h"
#include "gdi.h"
#include "interfaces.h"
#include "look.h"
#include "memory_cells.h"
#include "narration.h"
#include "output_screen.h"
#include "own_program_page.h"
#include "picture_buttons.h"
#include "step_timer.h"
#include "text.h"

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
  HWND Row(int line) const { return listing_.Row(line); }
  const CodeListing& Listing() const { return listing_; }
  const MemoryCells& Memory() const { return cells_; }
  // The third tab's page, its controls made as if it had been shown.
  OwnProgramPage& OwnPage() {
    ownPage_.Realize();
    return ownPage_;
  }
  // The tab in front, 0 for the demonstration.
  int Tab() const;
  void SelectTab(int tab);
  HWND Button(demo::Button button) const { return buttons_.Button(button); }
  const demo::Demonstration& Core() const { return *core_; }
  WaitableStepTimer& Timer1() { return Timer1_; }
  int Dpi() const { return dpi_; }
  // The side the buttons' pictures are drawn at, and the side of the set they come from.
  int PictureSide() const { return buttons_.PictureSide(); }
  int PictureSet() const { return buttons_.PictureSet(); }
  // The live region that says each step, and whether the system took its polite setting.
  HWND LiveRegion() const { return a11y_.LiveRegion(); }
  bool LiveRegionPolite() const { return a11y_.Polite(); }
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
  // The third tab's buttons and list: the box's program shown (or its error), the sample
  // again on the first tab (the box keeps its text), a ready program put in the box and shown.
  void bbShowClick();
  void bbSampleClick();
  void ReadyChosen(int ready);

 private:
  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Messages that the panels pass up to the window: commands, colours, drawing.
  bool OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  void CreateComponents();
  void InReadingOrder();
  void FormCreate();
  void AttachAccessibility();
  // Places and sizes everything, and makes the fonts and pictures, at the current dpi.
  void Layout();
  int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }

  void PaintPanel(HWND hwnd, HDC dc);
  HBRUSH StaticColours(HWND control, HDC dc);
  COLORREF BackgroundOf(int index) const;
  // Whether the component stands on a fixed colour of its own or its parent's (the listing,
  // the screen), which high contrast turns into the window colour.
  bool OnFixedColour(int index) const;

  void OnCommand(HWND control, int code);
  // The task line above the listing: the program's own, or the sample's.
  void ShowTask(const demo::Scene& scene);
  void OnTabChanged();

  int IndexOf(HWND hwnd) const;
  int IndexOf(const char* name) const;

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;  // the scale everything is laid out at: the screen's dpi, or less (work_area.h)
  std::vector<HWND> windows_;     // one per row of the component table
  std::vector<gdi::Font> fonts_;  // one per row of the component table, at the current dpi
  gdi::Font codeFont_;            // the listing's rows
  gdi::Font windowFont_;
  look::Brushes brushes_;
  std::vector<HWND> pages_;
  HWND tabs_ = nullptr;
  HWND memo1_ = nullptr;
  HWND focusOnLeave_ = nullptr;

  CodeListing listing_;
  MemoryCells cells_;
  OwnProgramPage ownPage_;
  OutputScreen screen_;
  PictureButtons buttons_;
  a11y::Accessibility a11y_;  // before the core, which shows the first scene through it

  WaitableStepTimer Timer1_;
  std::unique_ptr<demo::Demonstration> core_;
  demo::Narrator narrator_;
  std::wstring lastNews_;
  std::function<void()> shown_;
  bool created_ = false;  // the window as it first shows is no news
};
