// What the core gives a screen reader to say, as JSON for bench/speech.py: every
// announcement of a complete manual run, with the cell each step wrote and its new value,
// and what goes out during automatic stepping, with the time of each press and tick.
//
//   speech_texts [ticks]   (20 ticks by default)

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "announcement.h"
#include "demonstration.h"
#include "narration.h"
#include "scene_views.h"
#include "speech_pace.h"

namespace {

// Keeps the scene and what a screen reader is given of it, and the cell the step wrote with
// its new caption: an element of A where it wrote one, otherwise i.
struct WriteWatch : demo::SceneView {
  void Show(const demo::Scene& before, const demo::Scene& after) override {
    said = narrator.Tell(before, after);
    scene = after;
    written.clear();
    for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
      const demo::CellScene& cell = after.cells[static_cast<std::size_t>(slot)];
      if (cell.mark == demo::Mark::Written) {
        written = demo::VariableName(demo::CellAt(slot));
        value = cell.text;
      }
    }
  }
  demo::Narrator narrator;
  demo::Scene scene;
  std::string said;
  std::string written;
  std::string value;
};

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  const int ticks = argc > 1 ? std::atoi(argv[1]) : 20;
  WriteWatch views;
  demo::testing::FlagTimer timer;
  demo::Demonstration core(views, timer);
  core.Prepare();

  std::vector<std::string> estimated;
  auto said = [&](auto handler) {
    (core.*handler)();
    const std::string text = views.said;
    estimated.push_back(text);
    std::string line = "{\"text\": " + Json(text);
    if (!views.written.empty()) {
      line += ", \"cell\": " + Json(views.written) + ", \"value\": " + Json(views.value);
    }
    return line + "}";
  };

  std::printf("{\"manual\": [\n%s", said(&demo::Demonstration::bbStartClick).c_str());
  for (int k = 0; k < 91; ++k) {
    std::printf(",\n%s", said(&demo::Demonstration::bbNextClick).c_str());
  }

  // Auto at 0 s, then one tick an interval after each step; the steps themselves take
  // microseconds, so a tick's time is its number of intervals.
  std::printf("\n], \"automatic\": [\n{\"t\": 0, \"said\": %s}",
              said(&demo::Demonstration::bbAutoClick).c_str());
  for (int k = 1; k <= ticks && timer.armed; ++k) {
    std::printf(",\n{\"t\": %d, \"said\": %s}", k, said(&demo::Demonstration::Timer1Timer).c_str());
  }
  std::printf("\n], \"estimates\": [\n");

  // Every text the program says, with the pace's estimate of its length: the words of each
  // step by hand, of each tick (said or not) and of Pause both ways.
  std::set<std::string> texts(estimated.begin(), estimated.end());
  core.bbStopClick();
  core.bbAutoClick();
  texts.insert(views.said);
  for (int k = 0; k < 91 && timer.armed; ++k) {
    const demo::Scene before = views.scene;
    core.Timer1Timer();
    texts.insert(demo::Announcement(before, views.scene));
  }
  core.bbStartClick();
  for (auto handler :
       {&demo::Demonstration::bbPauseAutoClick, &demo::Demonstration::bbPauseAutoClick}) {
    (core.*handler)();
    texts.insert(views.said);
  }
  texts.erase("");
  const char* comma = "";
  for (const std::string& text : texts) {
    std::printf("%s{\"text\": %s, \"estimate\": %.3f}", comma, Json(text).c_str(),
                demo::SpeakingTime(text));
    comma = ",\n";
  }
  std::printf("\n]}\n");
  return 0;
}
