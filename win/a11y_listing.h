#pragma once

// The listing and its rows: a list whose items are the row windows, line 1 first. A row is
// named by the core (demo::RowSpeechOf: its number, its text, and whether it is the current
// line or in the active block), read from the scene the window shows when a reader asks.

#include <functional>

#include "a11y_object.h"
#include "scene.h"

namespace a11y {

using SceneOf = std::function<const demo::Scene&()>;

// The window class of the rows: the system's static control, but a row answers WM_GETOBJECT
// with its own object, through the room that owns the objects (set on the row by Bind), and
// so needs no subclass made at start-up.
const wchar_t* RowClass(HINSTANCE instance);
class Accessibility;
void BindRow(HWND row, Accessibility* owner);

class Listing final : public Object {
 public:
  using Object::Object;

 protected:
  long Role() const override { return ROLE_SYSTEM_LIST; }
  long States() const override { return STATE_SYSTEM_READONLY; }
  bool HoldsWindows() const override { return true; }
};

class Row final : public Object {
 public:
  Row(HWND hwnd, int line, SceneOf scene) : Object(hwnd), line_(line), scene_(std::move(scene)) {}
  // The words of the row in a scene.
  static std::wstring Words(int line, const demo::Scene& scene);

 protected:
  long Role() const override { return ROLE_SYSTEM_LISTITEM; }
  long States() const override { return STATE_SYSTEM_READONLY; }
  std::wstring Name() const override { return Words(line_, scene_()); }

 private:
  int line_;
  SceneOf scene_;
};

}  // namespace a11y
