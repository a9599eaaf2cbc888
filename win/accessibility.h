#pragma once

// What a screen reader hears of the window, through MSAA, as NVDA and JAWS read a Win32
// program (Narrator reads the same objects through the system's MSAA-to-UI Automation
// proxy). The window answers WM_GETOBJECT with objects of its own for what it draws itself:
// the window (its title and demo::kOverview), its panels and pages, the listing (a list of
// 15 rows), each row (demo::RowSpeech), each memory cell (demo::CellSpeech, its caption as
// value and its mark as description), and the names and roles of the two text boxes, whose
// text, caret and states the system's own objects still answer for (the screen's rows are
// its children). The buttons, the tabs and the captions keep the system's own objects.
//
// After each press or tick the objects that changed raise their change events, and the
// step's words from demo::Narrator go to a polite live region: a static control of no size
// whose text becomes the words, followed by EVENT_OBJECT_LIVEREGIONCHANGED (four of them,
// taken in turn). That is the one announcement of a step for every screen reader.

#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene.h"

namespace a11y {

// What one object tells a screen reader besides focus and visibility, which are read from
// the window when asked.
struct Facts {
  std::wstring name, value, description;
  long role = 0;
  long states = 0;
  bool focusable = false;
};

class Element;

// The parts of the window that get objects of their own.
struct Parts {
  HWND window = nullptr;
  std::wstring overview;                                 // the window's description
  std::vector<std::pair<HWND, Facts>> containers;        // the pages and panels
  HWND listing = nullptr;                                // the code panel
  HWND gutter = nullptr;                                 // the line numbers, which rows say
  std::vector<HWND> rows;                                // line 1 first
  std::array<HWND, demo::Scene::kCells> cells{};         // z_i, then za0..za10
  HWND screen = nullptr;                                 // mOut
  std::vector<std::pair<HWND, std::wstring>> textBoxes;  // other text boxes, with their names
};

class Accessibility {
 public:
  Accessibility();
  ~Accessibility();
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;

  // Makes the objects and the live region, once the window's parts exist; scene is what the
  // window shows first.
  void Attach(HINSTANCE instance, const Parts& parts, const demo::Scene& scene);
  // The rows and cells that changed from before to after take their new words and raise
  // their change events, exactly those.
  void Show(const demo::Scene& before, const demo::Scene& after);
  // The step's words, as the live region's new text; nothing for empty words.
  void Announce(const std::wstring& words);
  // WM_GETOBJECT of one of the window's parts: true, with the result, for an object of ours.
  bool Answer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result) const;
  // The window is going: every object answers no more.
  void Detach();

  // The live region that said the last words.
  HWND LiveRegion() const { return last_; }
  // Whether the system took the live region's polite setting (Dynamic Annotation; Wine
  // has none).
  bool Polite() const { return polite_; }
  // The object of one of our parts, for the in-process navigation; nullptr for another.
  Element* Find(HWND hwnd) const;

 private:
  Element* Add(HWND hwnd, Facts facts, int children, Element* parent);

  bool comStarted_ = false;
  bool polite_ = false;
  std::array<HWND, 4> live_{};
  std::size_t next_ = 0;
  HWND last_ = nullptr;
  std::map<HWND, Element*> elements_;  // one reference each
  Element* listing_ = nullptr;
  std::vector<Element*> rows_;
  std::array<Element*, demo::Scene::kCells> cells_{};
  Element* screen_ = nullptr;
  std::vector<HWND> subclassed_;
};

}  // namespace a11y
