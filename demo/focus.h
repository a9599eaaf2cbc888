#pragma once

// Where the keyboard focus goes when the button that has it is disabled by a press or tick:
// to Start when the run has just ended (Start can be pressed only then), so that Space
// begins the next run as the last one was stepped; otherwise, as Tab would, to the next of
// the five buttons that can be pressed now.

#include <cstddef>
#include <optional>

#include "interfaces.h"

namespace demo {

// Nothing when the focused button stays enabled or no button can take the focus.
inline std::optional<Button> FocusHandedOn(const Scene& before, const Scene& after,
                                           Button focused) {
  const auto at = static_cast<std::size_t>(focused);
  if (!before.enabled[at] || after.enabled[at]) {
    return std::nullopt;
  }
  if (after.enabled[static_cast<std::size_t>(Button::Start)]) {
    return Button::Start;
  }
  for (std::size_t k = 1; k <= after.enabled.size(); ++k) {
    const std::size_t next = (at + k) % after.enabled.size();
    if (after.enabled[next]) {
      return static_cast<Button>(next);
    }
  }
  return std::nullopt;
}

}  // namespace demo
