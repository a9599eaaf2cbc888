// Prints, as JSON, the window the core sets up before its first step: the listing's rows
// with their marks, the cells, the buttons and the screen's name. The page's generator
// writes this into the markup, so the browser's first frame is the complete idle window
// before the core has even started, and the core, once started, finds it as it would have
// made it. Built for node; run at build time only.

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "demonstration.h"
#include "page_speech.h"
#include "page_words.h"
#include "sample_program.h"

namespace {

constexpr int kLines = static_cast<int>(demo::kProgramLines.size());

struct Listing : demo::ListingView {
  int current = 0;
  demo::LineSet active;
  void SelectLine(int line) override { current = line; }
  void MarkCodeLines(const demo::LineSet& lines) override { active = lines; }
};

// The idle window shows no value and no mark; any call here would contradict that.
struct Cells : demo::CellsView {
  int calls = 0;
  void ShowCell(demo::Cell, const std::string&, bool) override { ++calls; }
  void MarkCellRead(demo::Cell) override { ++calls; }
  void MarkCellNeutral(demo::Cell) override { ++calls; }
  void ClearArrayMarks() override { ++calls; }
  void MarkArrayRead(const demo::IndexSet&) override { ++calls; }
  void MarkArrayWritten(const demo::IndexSet&) override { ++calls; }
  void SetArrayCaption(int, const std::string&) override { ++calls; }
};

struct Screen : demo::ScreenView {
  int calls = 0;
  void ClearScreen() override { ++calls; }
  void WriteToScreen(int) override { ++calls; }
  void EndScreenLine() override { ++calls; }
  void AddScreenLine(const std::string&) override { ++calls; }
};

// Every button enabled, as the window definition has them, until the core says otherwise.
struct Buttons : demo::ButtonBar {
  std::array<bool, 5> enabled = {true, true, true, true, true};
  void SetButtonEnabled(demo::Button button, bool on) override {
    enabled[static_cast<std::size_t>(button)] = on;
  }
};

struct Timer : demo::StepTimer {
  bool enabled = false;
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool on) override { enabled = on; }
};

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out + '"';
}

}  // namespace

int main() {
  Listing listing;
  Cells cells;
  Screen screen;
  Buttons buttons;
  Timer timer;
  demo::Demonstration core{listing, cells, screen, buttons, timer};
  core.Prepare();
  if (cells.calls != 0 || screen.calls != 0 || timer.enabled) {
    std::fputs("idle_window: the core's Prepare() did more than the idle window shows\n", stderr);
    return 1;
  }

  std::string out = "{\n  \"rows\": [\n";
  for (int line = 1; line <= kLines; ++line) {
    const bool current = line == listing.current;
    const bool active = demo::Contains(listing.active, line);
    out += std::string("    {\"text\": ") +
           Json(std::string(demo::kProgramLines[static_cast<std::size_t>(line - 1)])) +
           ", \"current\": " + (current ? "true" : "false") +
           ", \"active\": " + (active ? "true" : "false") +
           ", \"speech\": " + Json(page::RowSpeech(line, current, active)) + "}" +
           (line < kLines ? ",\n" : "\n");
  }
  out += "  ],\n  \"cells\": [\n";
  const std::string unknown = "?!";
  for (int k = -1; k < demo::kElements; ++k) {
    const demo::Cell cell = k < 0 ? demo::z_i : demo::za(k);
    out += "    {\"id\": " + Json(page::CellId(cell)) + ", \"text\": " + Json(unknown) +
           ", \"mark\": " + Json(page::MarkName(demo::Mark::None)) +
           ", \"speech\": " + Json(page::CellSpeech(cell, unknown, demo::Mark::None)) + "}" +
           (k + 1 < demo::kElements ? ",\n" : "\n");
  }
  out += "  ],\n  \"buttons\": [";
  for (std::size_t k = 0; k < buttons.enabled.size(); ++k) {
    out += std::string(k > 0 ? ", " : "") + (buttons.enabled[k] ? "true" : "false");
  }
  out += "],\n  \"screenName\": " + Json(page_words::kScreen) + "\n}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
