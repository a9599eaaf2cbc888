#pragma once

// The window, its pages and its panels: objects whose child windows are their children, each
// named and described as the accessibility room decides (accessibility.cpp). The gutter of
// line numbers is one too, but shows readers none of its numbers: the rows say them.

#include <string>
#include <utility>

#include "a11y_object.h"

namespace a11y {

class Container final : public Object {
 public:
  struct Facts {
    std::wstring name, description;
    long role = ROLE_SYSTEM_PANE;
    bool holdsWindows = true;
  };
  Container(HWND hwnd, Facts facts) : Object(hwnd), facts_(std::move(facts)) {}

 protected:
  long Role() const override { return facts_.role; }
  std::wstring Name() const override { return facts_.name; }
  std::wstring Description() const override { return facts_.description; }
  bool HoldsWindows() const override { return facts_.holdsWindows; }

 private:
  Facts facts_;
};

}  // namespace a11y
