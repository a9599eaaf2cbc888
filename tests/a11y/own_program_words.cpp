// What the core gives a screen reader of a learner's own program, as JSON, for the Orca tests
// of the page: the words of showing it, then of Start and each Next until the run is over,
// with the button the focus goes to and every cell and row as a reader reviews them then.
//
//   own_program_words PROGRAM.pas

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "demonstration.h"
#include "focus.h"
#include "json_text.h"
#include "own_program.h"
#include "scene_views.h"

namespace {

constexpr const char* kButtonNames[] = {"Start", "Next", "Stop", "Auto", "Pause"};

std::string Reviewed(const demo::Scene& scene) {
  std::string out = "\"cells\": [";
  for (int slot = 0; slot < demo::CellCount(scene); ++slot) {
    out += (slot ? ", " : "") + testing_support::JsonString(demo::CellSpeechOf(scene, slot));
  }
  out += "], \"rows\": [";
  for (int line = 1; line <= demo::LineCount(scene); ++line) {
    out += (line > 1 ? ", " : "") + testing_support::JsonString(demo::RowSpeechOf(scene, line));
  }
  return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: own_program_words PROGRAM.pas\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "own_program_words: cannot read %s\n", argv[1]);
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();
  demo::Showing showing = demo::ShowProgram(text.str());
  if (!showing.program) {
    const lang::Error& error = *showing.error;
    std::printf("{\"error\": {\"line\": %d, \"column\": %d, \"message\": %s}}\n", error.at.line,
                error.at.column, testing_support::JsonString(error.message).c_str());
    return 0;
  }

  demo::testing::KeepingView view(true);
  demo::testing::FlagTimer timer;
  demo::Demonstration core(view, timer);
  core.Prepare();
  core.Load(showing.program);
  std::printf("{\"error\": null, \"shown\": %s, \"presses\": [",
              testing_support::JsonString(view.said).c_str());

  // Start, then Next while it can be pressed; the focus follows the core's rule from the
  // button pressed.
  demo::Button pressed = demo::Button::Start;
  const char* comma = "\n";
  for (;;) {
    const demo::Scene before = core.scene();
    if (pressed == demo::Button::Start) {
      core.bbStartClick();
    } else {
      core.bbNextClick();
    }
    const demo::Scene& after = core.scene();
    const std::optional<demo::Button> focus = demo::FocusHandedOn(before, after, pressed);
    const bool over = !after.enabled[static_cast<std::size_t>(demo::Button::Next)];
    std::printf("%s{\"button\": \"%s\", \"said\": %s, \"focus\": %s, \"over\": %s, %s}", comma,
                kButtonNames[static_cast<int>(pressed)],
                testing_support::JsonString(view.said).c_str(),
                focus ? testing_support::JsonString(kButtonNames[static_cast<int>(*focus)]).c_str()
                      : "null",
                over ? "true" : "false", Reviewed(after).c_str());
    comma = ",\n";
    if (over) {
      break;
    }
    pressed = demo::Button::Next;
  }
  std::printf("\n]}\n");
  return 0;
}
