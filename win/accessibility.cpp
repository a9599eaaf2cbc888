/*
 * Serves the window's parts to screen readers as MSAA objects, and raises the events that tell a
 * reader what changed. Attach comes first: until it has set the scene, Answer, Find and Show do
 * nothing. A WM_GETOBJECT then goes through Answer, which starts COM, and Find, which takes the
 * part's object from objects_ or has Make build it. Show compares two scenes and Announce speaks
 * through the live region, both only while a hook listens. Detach cuts all of it loose again, and
 * the destructor runs it before COM is closed.
 */
#include "accessibility.h"

// The GUIDs of oleacc.h are defined here, once.
#include <initguid.h>
#include <oleacc.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "a11y_cell.h"
#include "a11y_container.h"
#include "a11y_listing.h"
#include "a11y_live_region.h"
#include "control_ids.h"
#include "deferred_dlls.h"
#include "form1_controls.h"
#include "text.h"
#include "words.h"

namespace a11y {

namespace {

std::wstring TitleOf(HWND hwnd) {
  // The zeroed buffer makes a failed read an empty title; a title over 255 characters is cut.
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, static_cast<int>(std::size(title)));
  return title;
}

}  // namespace

// Detach releases the objects while COM is still up. CoUninitialize must match a successful
// CoInitializeEx one for one, hence the flag.
Accessibility::~Accessibility() {
  Detach();
  if (comStarted_) {
    deferred::com().CoUninitialize();
  }
}

// The parts are copied but the scene is kept by address, so it must outlive this object's use of
// it, up to Detach.
void Accessibility::Attach(HINSTANCE instance, const Parts& parts, const demo::Scene& scene) {
  instance_ = instance;
  parts_ = parts;
  scene_ = &scene;
  for (HWND row : parts_.rows) {
    BindRow(row, this);
  }
}

void Accessibility::Rebind(const std::vector<HWND>& rows, const std::vector<HWND>& cells) {
  for (HWND row : rows) {
    BindRow(row, this);
  }
  // Every object of the rows and cells that were: a window kept (the sample's cells, hidden
  // under a program's) stands for another slot now, and gets a new object when asked.
  for (auto at = objects_.begin(); at != objects_.end();) {
    // This looks in the old lists, which is why parts_ takes the new ones only after the loop.
    // Objects of the pages and panels are in neither list and stay.
    const bool wasPart =
        std::find(parts_.rows.begin(), parts_.rows.end(), at->first) != parts_.rows.end() ||
        std::find(parts_.cells.begin(), parts_.cells.end(), at->first) != parts_.cells.end();
    if (wasPart) {
      // A reader may hold a reference of its own, so Release alone might not end the object;
      // Disconnect makes it stop answering first.
      at->second->Disconnect();
      at->second->Release();
      at = objects_.erase(at);
    } else {
      ++at;
    }
  }
  parts_.rows = rows;
  parts_.cells = cells;
}

void Accessibility::PlaceLiveRegion(const RECT& place) {
  // Kept even when there is no live region yet, since Announce creates it at this place.
  livePlace_ = place;
  if (live_ != nullptr) {
    SetWindowPos(live_->Window(), nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool Accessibility::StartCom() {
  if (!comStarted_) {
    // The DLLs come with the first reader, not with the window; without them there is no
    // object of ours, and readers get the system's.
    const deferred::Com* com = deferred::LoadCom();
    // The window's thread is a single-threaded apartment: a reader's calls come to it there.
    comStarted_ =
        com != nullptr && SUCCEEDED(com->CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  }
  // A failure is not remembered here, so the next request tries again, though LoadCom keeps its
  // own answer about the DLLs. A thread already in a multithreaded apartment fails too.
  return comStarted_;
}

// The new object starts with one reference, which passes to objects_ through Find. nullptr means
// that the part keeps the system's object.
Object* Accessibility::Make(HWND hwnd) const {
  // Looks the scene up through this object at the time of the call, not when the row or cell is
  // made. It must therefore not be called once Detach has cleared scene_.
  const SceneOf scene = [this]() -> const demo::Scene& { return *scene_; };
  if (hwnd == parts_.window) {
    return new Container(hwnd, {TitleOf(hwnd), Wide(demo::kOverview), ROLE_SYSTEM_CLIENT, true});
  }
  if (hwnd == parts_.ownPage) {
    return new Container(hwnd, {TitleOf(hwnd), {}, ROLE_SYSTEM_PROPERTYPAGE, true});
  }
  if (hwnd == parts_.ownMemory) {
    return new Container(hwnd, {{}, {}, ROLE_SYSTEM_PANE, true});
  }
  for (std::size_t k = 0; k < parts_.rows.size(); ++k) {
    if (parts_.rows[k] == hwnd) {
      return new Row(hwnd, static_cast<int>(k) + 1, scene);
    }
  }
  for (std::size_t slot = 0; slot < parts_.cells.size(); ++slot) {
    if (parts_.cells[slot] == hwnd) {
      return new Cell(hwnd, static_cast<int>(slot), scene);
    }
  }
  // The id only proposes an index, and the handle must confirm it: id 103 gives index 3, taken
  // only if components[3] is this very window. A failed GetDlgCtrlID gives 0, so -100, and is
  // refused.
  const int index = GetDlgCtrlID(hwnd) - ids::kComponent;
  if (index < 0 || static_cast<std::size_t>(index) >= parts_.components.size() ||
      parts_.components[static_cast<std::size_t>(index)] != hwnd) {
    return nullptr;
  }
  const controls::Component& c = controls::kComponents[static_cast<std::size_t>(index)];
  const std::wstring named = c.accessibleName != nullptr ? c.accessibleName : L"";
  switch (c.kind) {
    case controls::Kind::Page:
      return new Container(hwnd, {named.empty() && c.caption != nullptr ? c.caption : named,
                                  {},
                                  ROLE_SYSTEM_PROPERTYPAGE,
                                  true});
    case controls::Kind::Panel:
      if (std::strcmp(c.name, "CodePanel") == 0) {
        return new Listing(hwnd);
      }
      // The gutter's numbers are said by the rows; a reader walking the window meets them once.
      return new Container(hwnd, {named, {}, ROLE_SYSTEM_PANE, std::strcmp(c.name, "NPanel") != 0});
    default:
      return nullptr;  // the system's object
  }
}

// One object per window, so repeated requests get the same one. The live region is held apart from
// the map, with its own reference in live_. A nullptr from Make is not stored and is worked out
// anew each time.
Object* Accessibility::Find(HWND hwnd) {
  if (scene_ == nullptr || hwnd == nullptr) {
    return nullptr;
  }
  const auto at = objects_.find(hwnd);
  if (at != objects_.end()) {
    return at->second;
  }
  if (live_ != nullptr && hwnd == live_->Window()) {
    return live_;
  }
  Object* made = Make(hwnd);
  if (made != nullptr) {
    objects_[hwnd] = made;
  }
  return made;
}

void Accessibility::Show(const demo::Scene& before, const demo::Scene& after) {
  if (scene_ == nullptr || !IsWinEventHookInstalled(EVENT_OBJECT_NAMECHANGE)) {
    return;  // nobody listens
  }
  if (before.program != after.program) {
    // Other rows and cells altogether: the listing and the memory hold other children.
    if (!parts_.rows.empty()) {
      NotifyWinEvent(EVENT_OBJECT_REORDER, GetParent(parts_.rows.front()), OBJID_CLIENT,
                     CHILDID_SELF);
    }
    if (!parts_.cells.empty()) {
      NotifyWinEvent(EVENT_OBJECT_REORDER, GetParent(parts_.cells.front()), OBJID_CLIENT,
                     CHILDID_SELF);
    }
    // Line by line comparison would mean nothing between two programs, so the reorder events stand
    // in for name changes.
    return;
  }
  for (std::size_t k = 0; k < parts_.rows.size(); ++k) {
    const int line = static_cast<int>(k) + 1;
    // The spoken words are compared, not the scenes' marks, so a change that no reader would hear
    // raises no event.
    if (Row::Words(line, before) != Row::Words(line, after)) {
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, parts_.rows[k], OBJID_CLIENT, CHILDID_SELF);
    }
  }
  // Stops at the shortest of the three lists: with 12 cell windows and 10 cells in one scene, only
  // slots 0 to 9 are compared.
  for (std::size_t slot = 0;
       slot < parts_.cells.size() && slot < after.cells.size() && slot < before.cells.size();
       ++slot) {
    const int s = static_cast<int>(slot);
    if (Cell::Words(s, before) != Cell::Words(s, after)) {
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, parts_.cells[slot], OBJID_CLIENT, CHILDID_SELF);
    }
  }
}

void Accessibility::Announce(const std::wstring& words) {
  if (words.empty() || parts_.window == nullptr ||
      !IsWinEventHookInstalled(EVENT_OBJECT_LIVEREGIONCHANGED)) {
    return;
  }
  if (live_ == nullptr) {
    if (!StartCom()) {
      return;
    }
    // Made once and then reused. If it comes back null, these words go unsaid and the next
    // announcement tries again.
    live_ = LiveRegion::Make(instance_, parts_.window, livePlace_);
  }
  if (live_ != nullptr) {
    live_->Say(words);
  }
}

bool Accessibility::Answer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // The object id is a 32-bit signed value, -4 for OBJID_CLIENT. Cutting lParam to 32 bits first
  // makes the test hold in a 64-bit process whether the upper half came as zeros or as sign bits.
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) {
    return false;
  }
  // COM first: an object is only made where it can be handed out.
  if (scene_ == nullptr || !StartCom()) {
    return false;
  }
  Object* object = Find(hwnd);
  if (object == nullptr) {
    return false;
  }
  // Object has two COM bases, so the cast picks which IUnknown is passed. A failure code from
  // LresultFromObject goes back to the reader as the result.
  result =
      deferred::com().LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object));
  return true;
}

HWND Accessibility::LiveRegion() const {
  return live_ != nullptr ? live_->Window() : nullptr;
}

bool Accessibility::Polite() const {
  return live_ != nullptr && live_->Polite();
}

void Accessibility::Detach() {
  // Attach and Rebind gave the rows this object's address; it is taken back before anything they
  // could ask for goes.
  for (HWND row : parts_.rows) {
    BindRow(row, nullptr);
  }
  for (auto& [hwnd, object] : objects_) {
    object->Disconnect();
    object->Release();
  }
  objects_.clear();
  if (live_ != nullptr) {
    live_->Retire();
    live_->Release();
    live_ = nullptr;
  }
  // From here Answer declines each request, and the system's objects stand in.
  scene_ = nullptr;
}

}  // namespace a11y
