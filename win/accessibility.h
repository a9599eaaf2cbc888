#pragma once

// What a screen reader hears of the window, through MSAA, as NVDA and JAWS read a Win32
// program (Narrator reads the same objects through the system's MSAA-to-UI Automation
// proxy). This room decides which parts get objects of their own, of which kind, and their
// roles and names; each kind answers the whole contract in a file of its own:
//   a11y_object       what every object answers: parent, children, neighbours, hit test,
//                     location, focus, its window
//   a11y_container    the window (its title and demo::kOverview), its pages and panels
//   a11y_listing      the listing, a list, and its rows, one per line of the program shown
//                     (demo::RowSpeechOf)
//   a11y_cell         the memory cells, the sample's twelve or one per scalar and element of
//                     a learner's program (demo::CellSpeechOf)
//   a11y_live_region  the live region that says each step
// The buttons, the tabs, the captions and the two text boxes keep the system's objects; a text
// box is named by the caption before it, as the system names an edit.
//
// Nothing is made before a reader asks: an object when WM_GETOBJECT first asks for its part,
// the live region when a step is said while someone listens for its event.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "scene.h"

namespace a11y {

class Object;
class LiveRegion;

// The parts of the window that get objects of their own.
struct Parts {
  HWND window = nullptr;
  std::vector<HWND> components;  // one per row of the component table
  std::vector<HWND> rows;        // line 1 first
  std::vector<HWND> cells;       // in the order of the scene's cells
  HWND ownPage = nullptr;        // the third tab's page
  HWND ownMemory = nullptr;      // the panel of a learner's program's cells
};

class Accessibility {
 public:
  Accessibility() = default;
  ~Accessibility();
  Accessibility(const Accessibility&) = delete;
  Accessibility& operator=(const Accessibility&) = delete;

  // Once the window's parts exist; scene is what the window shows, read when a reader asks.
  void Attach(HINSTANCE instance, const Parts& parts, const demo::Scene& scene);
  // The rows or cells are other windows now (another program is shown): the objects of those
  // that went answer no more.
  void Rebind(const std::vector<HWND>& rows, const std::vector<HWND>& cells);
  // Where the live region stands, in the window's client area.
  void PlaceLiveRegion(const RECT& place);
  // The rows and cells that changed from before to after raise their name changes, exactly
  // those.
  void Show(const demo::Scene& before, const demo::Scene& after);
  // The step's words, said by the live region; nothing for empty words.
  void Announce(const std::wstring& words);
  // WM_GETOBJECT of one of the window's parts: true, with the result, for an object of ours.
  bool Answer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // The window is going: every object answers no more.
  void Detach();

  // The live region, once a step has been said to a listener; nullptr before.
  HWND LiveRegion() const;
  // Whether the system took the live region's polite setting (Dynamic Annotation; Wine
  // has none).
  bool Polite() const;

 private:
  // The object of one of our parts, made when first asked for; nullptr for the system's.
  Object* Find(HWND hwnd);
  Object* Make(HWND hwnd) const;
  bool StartCom();

  HINSTANCE instance_ = nullptr;
  Parts parts_;
  const demo::Scene* scene_ = nullptr;
  RECT livePlace_{};
  bool comStarted_ = false;
  std::map<HWND, Object*> objects_;  // one reference each
  a11y::LiveRegion* live_ = nullptr;
};

}  // namespace a11y
