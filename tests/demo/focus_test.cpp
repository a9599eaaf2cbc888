// Where the focus goes when a press or a tick disables the button that has it: to Start when
// the run has just ended, otherwise to the next button along the bar that can be pressed, as
// Tab would; nowhere when the button stays enabled. The buttons are written as the five
// situations show them, Start, Next, Stop, Auto, Pause: 1 can be pressed, 0 cannot.

#include "focus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "facts.h"

namespace {

using demo::Button;

struct Row {
  const char* name;
  const char* before;
  const char* after;
  Button focused;
  std::optional<Button> handedTo;
};

constexpr const char* kIdle = "10010";
constexpr const char* kManual = "01101";
constexpr const char* kAutomatic = "00101";

const Row kRows[] = {
    {"Start from idle: on to Next", kIdle, kManual, Button::Start, Button::Next},
    {"Auto from idle: on to Pause, past the disabled Start", kIdle, kAutomatic, Button::Auto,
     Button::PauseAuto},
    {"Next in a run: Next keeps it", kManual, kManual, Button::Next, std::nullopt},
    {"the last Next ends the run: Start", kManual, kIdle, Button::Next, Button::Start},
    {"Stop by hand: Start", kManual, kIdle, Button::Stop, Button::Start},
    {"Pause from manual stepping: Pause keeps it", kManual, kAutomatic, Button::PauseAuto,
     std::nullopt},
    {"Pause from manual stepping, focus on Next: on to Stop", kManual, kAutomatic, Button::Next,
     Button::Stop},
    {"Pause during automatic stepping: Pause keeps it", kAutomatic, kManual, Button::PauseAuto,
     std::nullopt},
    {"a tick: Pause keeps it", kAutomatic, kAutomatic, Button::PauseAuto, std::nullopt},
    {"Stop during automatic stepping: Start", kAutomatic, kIdle, Button::Stop, Button::Start},
    {"the last tick, focus on Pause: Start", kAutomatic, kIdle, Button::PauseAuto, Button::Start},
    {"a button that was disabled already hands nothing on", kAutomatic, kIdle, Button::Next,
     std::nullopt},
    {"past the end of the bar, round to its start", "00001", "01000", Button::PauseAuto,
     Button::Next},
    {"no button can take it", "00001", "00000", Button::PauseAuto, std::nullopt},
};

demo::Scene WithButtons(const std::string& states) {
  demo::Scene scene;
  for (std::size_t k = 0; k < scene.enabled.size(); ++k) {
    scene.enabled[k] = states[k] == '1';
  }
  return scene;
}

std::string NameOf(std::optional<Button> button) {
  return button ? demo::kButtonNames[static_cast<std::size_t>(*button)] : "nothing";
}

TEST(FocusTest, TheFocusAfterEveryPress) {
  for (const Row& row : kRows) {
    EXPECT_EQ(
        NameOf(demo::FocusHandedOn(WithButtons(row.before), WithButtons(row.after), row.focused)),
        NameOf(row.handedTo))
        << row.name;
  }
}

}  // namespace
