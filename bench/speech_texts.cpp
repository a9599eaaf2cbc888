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
#include "null_views.h"
#include "speech_pace.h"

namespace {

// Remembers the cell the current handler wrote last, by name, with its new caption.
struct WriteWatch : NullViews {
  void ShowCell(demo::Cell cell, const std::string& text, bool markWritten) override {
    if (markWritten) {
      written = demo::VariableName(cell);
      value = text;
    }
  }
  void SetArrayCaption(int k, const std::string& text) override {
    captions[static_cast<std::size_t>(k)] = text;
  }
  void MarkArrayWritten(const demo::IndexSet& indexes) override {
    for (int k = 0; k < demo::kElements; ++k) {
      if (demo::Contains(indexes, k)) {
        written = demo::VariableName(demo::za(k));
        value = captions[static_cast<std::size_t>(k)];
      }
    }
  }
  std::array<std::string, demo::kElements> captions{};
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
  demo::Narrator narrator(views, views, views, views);
  demo::Demonstration core(narrator, narrator, narrator, narrator, views);
  core.Prepare();
  narrator.TakeAnnouncement();

  std::vector<std::string> estimated;
  auto said = [&](auto handler) {
    views.written.clear();
    (core.*handler)();
    const std::string text = narrator.TakeAnnouncement();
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
  for (int k = 1; k <= ticks && views.armed; ++k) {
    std::printf(",\n{\"t\": %d, \"said\": %s}", k, said(&demo::Demonstration::Timer1Timer).c_str());
  }
  std::printf("\n], \"estimates\": [\n");

  // Every text the program says, with the pace's estimate of its length: the words of each
  // step by hand, of each tick (said or not) and of Pause both ways.
  std::set<std::string> texts(estimated.begin(), estimated.end());
  core.bbStopClick();
  narrator.TakeAnnouncement();
  core.bbAutoClick();
  texts.insert(narrator.TakeAnnouncement());
  for (int k = 0; k < 91 && views.armed; ++k) {
    const demo::Scene before = narrator.scene();
    core.Timer1Timer();
    texts.insert(demo::Announcement(before, narrator.scene()));
    narrator.TakeAnnouncement();
  }
  core.bbStartClick();
  narrator.TakeAnnouncement();
  for (auto handler :
       {&demo::Demonstration::bbPauseAutoClick, &demo::Demonstration::bbPauseAutoClick}) {
    (core.*handler)();
    texts.insert(narrator.TakeAnnouncement());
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
