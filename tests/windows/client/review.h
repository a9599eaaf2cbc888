#pragma once

// A learner reviewing the window at their own pace, as NVDA's object review does it from
// another process: a walk of the whole window by first child, next and parent (NVDA's rules:
// accNavigate, AccessibleChildren where first child is not offered, accParent), next and
// previous among the rows and the cells, the parent of a row, hit testing at the centre of
// every row, cell and button (a mouse or a finger there), every location against what is
// drawn, a child id that does not exist, and a cell's spoken line. What a part should say
// the client gives (its shared words, for the scene the shadow shows).
//
// Under Wine 8 the system's objects of the standard controls answer accNavigate with
// E_NOTIMPL, and their window objects E_NOTIMPL to get_accRole, get_accParent and
// accNavigate: the walk steps over those by their windows (the next and the previous window,
// the parent window), as the system's objects answer on Windows, and a window object is
// taken as the window's client object below it.

#include <windows.h>
// After windows.h.
#include <oleacc.h>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console.h"
#include "facts.h"
#include "form1_controls.h"
#include "interfaces.h"
#include "scene.h"
#include "text.h"

namespace review {

// The windows of the parts a review must meet, found by the listener.
struct Parts {
  HWND window = nullptr, listing = nullptr, screen = nullptr;
  std::vector<HWND> rows;   // line 1 first
  std::vector<HWND> cells;  // in the order of the scene's cells, any number of them
  // The first cell that next and previous lead through in screen order: the sample's i
  // stands apart from its array, a learner's scalars lead on to the elements.
  std::size_t firstInOrder = 0;
  std::array<HWND, demo::Scene::kButtons> buttons{};
  std::wstring screenName;  // the caption before the screen, which the system names it by
  // What a row and a cell should say in a scene, and a mark's word, as the test expects them.
  std::function<std::wstring(int, const demo::Scene&)> rowWords, cellWords;
  std::function<std::wstring(demo::Mark)> markWord;
  // Brings a part into view where its panel scrolls, as a mouse has to; nothing by default.
  std::function<void(HWND)> reveal;
};

// An object as a reader holds it: the object and a child id; it owns one reference.
class Held {
 public:
  Held() = default;
  Held(IAccessible* object, long child) : object_(object), child_(child) {}
  Held(const Held& other) : object_(other.object_), child_(other.child_) {
    if (object_ != nullptr) {
      object_->AddRef();
    }
  }
  Held& operator=(Held other) {
    std::swap(object_, other.object_);
    std::swap(child_, other.child_);
    return *this;
  }
  ~Held() {
    if (object_ != nullptr) {
      object_->Release();
    }
  }
  explicit operator bool() const { return object_ != nullptr; }
  IAccessible* get() const { return object_; }
  long Child() const { return child_; }
  VARIANT Id() const {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = child_;
    return id;
  }

 private:
  IAccessible* object_ = nullptr;
  long child_ = CHILDID_SELF;
};

inline std::string Hex(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(result));
  return code;
}

inline Held FromDispatch(IDispatch* dispatch) {
  IAccessible* object = nullptr;
  if (dispatch != nullptr) {
    dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
    dispatch->Release();
  }
  return Held(object, CHILDID_SELF);
}

inline Held ClientOf(HWND hwnd) {
  IAccessible* object = nullptr;
  if (hwnd == nullptr ||
      FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object)))) {
    return {};
  }
  return Held(object, CHILDID_SELF);
}

inline HWND WindowOf(const Held& held) {
  HWND hwnd = nullptr;
  return held && SUCCEEDED(WindowFromAccessibleObject(held.get(), &hwnd)) ? hwnd : nullptr;
}

// A window object: what the system puts between a window's client object and its parent's.
inline bool IsWindowObject(const Held& held) {
  if (!held || held.Child() != CHILDID_SELF) {
    return false;
  }
  VARIANT self = held.Id(), role;
  VariantInit(&role);
  const HRESULT got = held.get()->get_accRole(self, &role);
  const bool window =
      got == E_NOTIMPL || (got == S_OK && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_WINDOW);
  VariantClear(&role);
  return window;
}

// A window object taken as the client object below it.
inline Held Below(Held held) {
  return IsWindowObject(held) ? ClientOf(WindowOf(held)) : held;
}

// What one step of the review reached; `error` says why it went nowhere when that is a fault.
struct Step {
  Held to;
  std::string error;
};

inline Step FromVariant(const Held& from, VARIANT& end) {
  Step step;
  if (end.vt == VT_DISPATCH) {
    step.to = Below(FromDispatch(end.pdispVal));
    end.vt = VT_EMPTY;
    if (!step.to) {
      step.error = "a navigation gave an object that is no IAccessible";
    }
  } else if (end.vt == VT_I4) {
    from.get()->AddRef();
    step.to = Held(from.get(), end.lVal);
  }
  VariantClear(&end);
  return step;
}

// The window beside or below, as the system's objects navigate.
inline Step ByWindow(HWND hwnd, UINT relation) {
  Step step;
  for (HWND next = GetWindow(hwnd, relation); next != nullptr;
       next = GetWindow(next, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(next, name, 64);
    if (std::wstring(name) != L"ArrayLoopsLiveRegion") {
      step.to = ClientOf(next);
      return step;
    }
    if (relation == GW_HWNDPREV) {
      break;
    }
  }
  return step;
}

inline Step Navigate(const Held& from, long direction) {
  Step step;
  VARIANT end;
  VariantInit(&end);
  VARIANT start = from.Id();
  const HRESULT got = from.get()->accNavigate(direction, start, &end);
  if (got == S_OK) {
    return FromVariant(from, end);
  }
  VariantClear(&end);
  if (got == S_FALSE) {
    return step;  // nothing there
  }
  const HWND hwnd = WindowOf(from);
  if (got != E_NOTIMPL || from.Child() != CHILDID_SELF || hwnd == nullptr) {
    step.error = "accNavigate(" + std::to_string(direction) + ") answered " + Hex(got);
    return step;
  }
  // The system's object under Wine: as it answers on Windows.
  if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
    return ByWindow(hwnd, direction == NAVDIR_NEXT ? GW_HWNDNEXT : GW_HWNDPREV);
  }
  if (direction == NAVDIR_FIRSTCHILD) {
    // NVDA's way where first child is not offered.
    LONG count = 0;
    if (FAILED(from.get()->get_accChildCount(&count)) || count == 0) {
      return step;
    }
    VARIANT child;
    VariantInit(&child);
    LONG obtained = 0;
    if (SUCCEEDED(AccessibleChildren(from.get(), 0, 1, &child, &obtained)) && obtained == 1) {
      return FromVariant(from, child);
    }
    return ByWindow(hwnd, GW_CHILD);
  }
  return step;
}

inline Step Parent(const Held& from) {
  Step step;
  if (from.Child() != CHILDID_SELF) {
    from.get()->AddRef();
    step.to = Held(from.get(), CHILDID_SELF);
    return step;
  }
  const HWND hwnd = WindowOf(from);
  IDispatch* parent = nullptr;
  const HRESULT got = from.get()->get_accParent(&parent);
  if (got == S_OK && parent != nullptr) {
    Held up = FromDispatch(parent);
    if (!IsWindowObject(up)) {
      step.to = up;
      return step;
    }
    // The window object's parent is the client object of the window above.
    IDispatch* above = nullptr;
    const HRESULT upper = up.get()->get_accParent(&above);
    if (upper == S_OK && above != nullptr) {
      step.to = Below(FromDispatch(above));
      return step;
    }
    if (upper != E_NOTIMPL) {
      step.error = "the window object's parent answered " + Hex(upper);
      return step;
    }
  } else if (got != E_NOTIMPL) {
    step.error = "accParent answered " + Hex(got);
    return step;
  }
  step.to = ClientOf(GetParent(hwnd));
  return step;
}

// What a reader reads of an object.
struct Seen {
  HWND hwnd = nullptr;
  long child = CHILDID_SELF;
  std::wstring name, value, description;
  long role = 0, states = 0;
  RECT location{};
  HRESULT located = S_OK;
};

// One of the texts of an object; empty where it has none.
template <typename Getter>
std::wstring TextOf(Getter get) {
  BSTR text = nullptr;
  const HRESULT got = get(&text);
  std::wstring out = SUCCEEDED(got) && text != nullptr ? std::wstring(text) : std::wstring();
  SysFreeString(text);
  return out;
}

inline Seen See(const Held& held) {
  Seen seen;
  seen.hwnd = WindowOf(held);
  seen.child = held.Child();
  VARIANT id = held.Id();
  IAccessible* object = held.get();
  seen.name = TextOf([&](BSTR* text) { return object->get_accName(id, text); });
  seen.value = TextOf([&](BSTR* text) { return object->get_accValue(id, text); });
  seen.description = TextOf([&](BSTR* text) { return object->get_accDescription(id, text); });
  VARIANT v;
  VariantInit(&v);
  if (SUCCEEDED(held.get()->get_accRole(id, &v)) && v.vt == VT_I4) {
    seen.role = v.lVal;
  }
  VariantClear(&v);
  if (SUCCEEDED(held.get()->get_accState(id, &v)) && v.vt == VT_I4) {
    seen.states = v.lVal;
  }
  VariantClear(&v);
  LONG x = 0, y = 0, w = 0, h = 0;
  seen.located = held.get()->accLocation(&x, &y, &w, &h, id);
  seen.location = RECT{x, y, x + w, y + h};
  return seen;
}

inline std::string Said(const Seen& seen) {
  return "'" + console::Utf8(seen.name) + "'";
}

inline std::wstring ButtonCaption(int k) {
  for (const controls::Component& c : controls::kComponents) {
    if (std::string(c.name) == demo::kButtonNames[static_cast<std::size_t>(k)]) {
      return c.caption;
    }
  }
  return {};
}

// Where a window is drawn on the screen: its client area.
inline RECT Drawn(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

inline bool Near(const RECT& a, const RECT& b) {
  return std::abs(a.left - b.left) <= 2 && std::abs(a.top - b.top) <= 2 &&
         std::abs(a.right - b.right) <= 2 && std::abs(a.bottom - b.bottom) <= 2;
}

inline std::string Box(const RECT& r) {
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+" +
         std::to_string(r.left) + "+" + std::to_string(r.top);
}

// How often a word stands in a line, as a whole word.
inline int Count(const std::wstring& line, const std::wstring& word) {
  int count = 0;
  for (std::size_t at = line.find(word); at != std::wstring::npos; at = line.find(word, at + 1)) {
    const bool starts = at == 0 || line[at - 1] == L' ';
    const bool ends = at + word.size() == line.size() || line[at + word.size()] == L' ';
    count += starts && ends ? 1 : 0;
  }
  return count;
}

// The walk of the whole window by NVDA's rules; every object met, in order.
inline std::vector<Seen> Walk(const Parts& p, console::Report& r, const std::string& when) {
  std::vector<Seen> met;
  Held at = ClientOf(p.window);
  if (!at) {
    r.Check(false, when + ": the window gives no object");
    return met;
  }
  met.push_back(See(at));
  bool home = false;
  while (!home && met.size() < 4000) {
    Step down = Navigate(at, NAVDIR_FIRSTCHILD);
    r.Check(down.error.empty(), when + ": first child of " + Said(met.back()) + ": " + down.error);
    if (down.to) {
      at = down.to;
      met.push_back(See(at));
      continue;
    }
    // On to the next, climbing where there is none.
    for (;;) {
      if (WindowOf(at) == p.window && at.Child() == CHILDID_SELF) {
        home = true;
        break;
      }
      Step next = Navigate(at, NAVDIR_NEXT);
      if (!next.error.empty()) {
        r.Check(false, when + ": next of " + Said(See(at)) + ": " + next.error);
        return met;
      }
      if (next.to) {
        at = next.to;
        met.push_back(See(at));
        break;
      }
      Step up = Parent(at);
      if (!up.to) {
        r.Check(false, when + ": a dead end at " + Said(See(at)) + ", no parent: " + up.error);
        return met;
      }
      at = up.to;
    }
  }
  r.Check(home, when + ": the walk did not come back to the window after " +
                    std::to_string(met.size()) + " objects");
  return met;
}

inline void Review(const Parts& p, const std::string& when, const demo::Scene& scene,
                   const std::set<std::wstring>& earlier, console::Report& r) {
  const std::vector<Seen> met = Walk(p, r, when);
  std::string names;
  for (const Seen& seen : met) {
    if (!seen.name.empty()) {
      names += (names.empty() ? "" : " | ") + console::Utf8(seen.name);
    }
  }
  console::Print("note the review " + when + " met " + std::to_string(met.size()) +
                 " objects: " + names);
  const auto find = [&](HWND hwnd) -> const Seen* {
    for (const Seen& seen : met) {
      if (seen.hwnd == hwnd && seen.child == CHILDID_SELF) {
        return &seen;
      }
    }
    return nullptr;
  };
  // Every part, each with its words now.
  for (std::size_t k = 0; k < p.rows.size(); ++k) {
    const Seen* row = find(p.rows[k]);
    const std::wstring want = p.rowWords(static_cast<int>(k) + 1, scene);
    r.Check(row != nullptr && row->name == want,
            when + ": the walk met row " + std::to_string(k + 1) + " " +
                (row ? Said(*row) : std::string("not at all")) + ", want '" + console::Utf8(want) +
                "'");
  }
  for (std::size_t slot = 0; slot < p.cells.size(); ++slot) {
    const Seen* cell = find(p.cells[slot]);
    const std::wstring want = p.cellWords(static_cast<int>(slot), scene);
    r.Check(cell != nullptr && cell->name == want,
            when + ": the walk met the cell " + console::Utf8(want) + " as " +
                (cell ? Said(*cell) : std::string("nothing")));
  }
  const Seen* screen = find(p.screen);
  r.Check(screen != nullptr && screen->name == p.screenName,
          when + ": the walk met the screen as " + (screen ? Said(*screen) : "nothing"));
  for (int k = 0; k < demo::Scene::kButtons; ++k) {
    const Seen* button = find(p.buttons[static_cast<std::size_t>(k)]);
    r.Check(button != nullptr && button->name == ButtonCaption(k),
            when + ": the walk met the button " + console::Utf8(ButtonCaption(k)) + " as " +
                (button ? Said(*button) : "nothing"));
  }
  // Nothing seen without a place, no old words, every place where it is drawn.
  for (const Seen& seen : met) {
    const bool shown = (seen.states & STATE_SYSTEM_INVISIBLE) == 0;
    const bool empty =
        seen.location.right <= seen.location.left || seen.location.bottom <= seen.location.top;
    r.Check(!shown || seen.name.empty() || !empty,
            when + ": " + Said(seen) + " has an empty rectangle");
    r.Check(earlier.count(seen.name) == 0 && (seen.value.empty() || earlier.count(seen.value) == 0),
            when + ": " + Said(seen) + " holds words of an earlier step");
    if (seen.hwnd != nullptr && seen.child == CHILDID_SELF && shown) {
      r.Check(SUCCEEDED(seen.located) && Near(seen.location, Drawn(seen.hwnd)),
              when + ": " + Said(seen) + " is located at " + Box(seen.location) + " (" +
                  Hex(seen.located) + "), drawn at " + Box(Drawn(seen.hwnd)));
    }
  }
  // A cell's line, as NVDA says a static text: name, value, description.
  for (std::size_t slot = 0; slot < p.cells.size() && slot < scene.cells.size(); ++slot) {
    const Seen* cell = find(p.cells[slot]);
    if (cell == nullptr) {
      continue;
    }
    const std::wstring line = cell->name + L" " + cell->value + L" " + cell->description;
    const demo::CellScene& shown = scene.cells[slot];
    const int values = Count(line, Wide(shown.text)), marks = Count(line, p.markWord(shown.mark));
    r.Check(values == 1 && marks == 1, when + ": the cell's line '" + console::Utf8(line) +
                                           "' holds its value " + std::to_string(values) +
                                           " times and its mark " + std::to_string(marks));
  }
  // Next and previous among the rows and the cells, and back.
  const auto sibling = [&](HWND hwnd, long direction, std::string& error) -> HWND {
    Step step = Navigate(ClientOf(hwnd), direction);
    error = step.error;
    return step.to ? WindowOf(step.to) : nullptr;
  };
  // What a reader meets there, for the report.
  const auto whatIs = [&](HWND hwnd) {
    return hwnd == nullptr ? std::string("nothing") : Said(See(ClientOf(hwnd)));
  };
  const auto neighbours = [&](const std::vector<HWND>& order) {
    for (std::size_t k = 0; k < order.size(); ++k) {
      std::string error;
      const std::string at = whatIs(order[k]);
      const HWND next = sibling(order[k], NAVDIR_NEXT, error);
      if (k + 1 < order.size()) {
        r.Check(next == order[k + 1], when + ": the next of " + at + " is " + whatIs(next) +
                                          ", want " + whatIs(order[k + 1]) + " " + error);
        std::string back;
        const HWND previous = next == nullptr ? nullptr : sibling(next, NAVDIR_PREVIOUS, back);
        r.Check(
            next == nullptr || previous == order[k],
            when + ": the previous of the next of " + at + " is " + whatIs(previous) + " " + back);
      }
      const HWND previous = sibling(order[k], NAVDIR_PREVIOUS, error);
      if (k > 0) {
        r.Check(previous == order[k - 1], when + ": the previous of " + at + " is " +
                                              whatIs(previous) + ", want " + whatIs(order[k - 1]) +
                                              " " + error);
      }
    }
  };
  neighbours(p.rows);
  if (p.firstInOrder < p.cells.size()) {
    const std::vector<HWND> inOrder(p.cells.begin() + static_cast<std::ptrdiff_t>(p.firstInOrder),
                                    p.cells.end());
    neighbours(inOrder);
    if (p.firstInOrder == 0) {
      // A panel of cells alone: nothing before the first or after the last.
      std::string error;
      r.Check(sibling(inOrder.front(), NAVDIR_PREVIOUS, error) == nullptr && error.empty() &&
                  sibling(inOrder.back(), NAVDIR_NEXT, error) == nullptr && error.empty(),
              when + ": the first or last cell has a part beyond it " + error);
    }
  }
  {
    std::string error;
    r.Check(sibling(p.rows.front(), NAVDIR_PREVIOUS, error) == nullptr && error.empty() &&
                sibling(p.rows.back(), NAVDIR_NEXT, error) == nullptr && error.empty(),
            when + ": the listing's first or last row has a row beyond it " + error);
  }
  // The parent of a row is the listing, and the listing's children are its rows.
  for (std::size_t k = 0; k < p.rows.size(); ++k) {
    Step up = Parent(ClientOf(p.rows[k]));
    r.Check(
        up.to && WindowOf(up.to) == p.listing && See(up.to).role == ROLE_SYSTEM_LIST,
        when + ": the parent of row " + std::to_string(k + 1) + " is not the listing " + up.error);
  }
  {
    Held listing = ClientOf(p.listing);
    for (std::size_t k = 0; k < p.rows.size() && listing; ++k) {
      VARIANT id;
      VariantInit(&id);
      id.vt = VT_I4;
      id.lVal = static_cast<long>(k) + 1;
      IDispatch* child = nullptr;
      const HRESULT got = listing.get()->get_accChild(id, &child);
      Held below = got == S_OK ? Below(FromDispatch(child)) : Held();
      r.Check(below && WindowOf(below) == p.rows[k], when + ": the listing's child " +
                                                         std::to_string(k + 1) +
                                                         " is not its row (" + Hex(got) + ")");
    }
  }
  // The mouse or a finger at the centre of every row, cell and button.
  const auto hit = [&](HWND hwnd, const std::wstring& want) {
    if (p.reveal) {
      p.reveal(hwnd);
    }
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const HRESULT got = AccessibleObjectFromPoint(centre, &object, &child);
    std::wstring name;
    long role = 0;
    if (SUCCEEDED(got) && object != nullptr) {
      name = TextOf([&](BSTR* text) { return object->get_accName(child, text); });
      VARIANT v;
      VariantInit(&v);
      if (SUCCEEDED(object->get_accRole(child, &v)) && v.vt == VT_I4) {
        role = v.lVal;
      }
      VariantClear(&v);
      object->Release();
    }
    VariantClear(&child);
    r.Check(name == want, when + ": at the centre of '" + console::Utf8(want) +
                              "' the point gives '" + console::Utf8(name) + "', role " +
                              std::to_string(role) + " (" + Hex(got) + ")");
  };
  for (std::size_t k = 0; k < p.rows.size(); ++k) {
    hit(p.rows[k], p.rowWords(static_cast<int>(k) + 1, scene));
  }
  for (std::size_t slot = 0; slot < p.cells.size(); ++slot) {
    hit(p.cells[slot], p.cellWords(static_cast<int>(slot), scene));
  }
  for (int k = 0; k < demo::Scene::kButtons; ++k) {
    hit(p.buttons[static_cast<std::size_t>(k)], ButtonCaption(k));
  }
  // A child that does not exist.
  std::vector<HWND> asked = {p.listing, p.screen};
  asked.insert(asked.end(), p.rows.begin(), p.rows.end());
  asked.insert(asked.end(), p.cells.begin(), p.cells.end());
  int refused = 0;
  for (HWND hwnd : asked) {
    Held object = ClientOf(hwnd);
    VARIANT bad;
    VariantInit(&bad);
    bad.vt = VT_I4;
    bad.lVal = 999;
    LONG x = 0, y = 0, w = 0, h = 0;
    const HRESULT got = object ? object.get()->accLocation(&x, &y, &w, &h, bad) : E_FAIL;
    refused += got == E_INVALIDARG ? 1 : 0;
    r.Check(got == E_INVALIDARG,
            when + ": the location of child 999 of " + Said(See(object)) + " answered " + Hex(got));
  }
  console::Print("note " + when + ": " + std::to_string(refused) + " of " +
                 std::to_string(asked.size()) + " refuse a child that does not exist");
}

}  // namespace review
