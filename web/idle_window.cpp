// Prints, as JSON, the window the core sets up before its first step (the listing's rows
// with their marks, the cells, the buttons, the screen's name and the overview a screen
// reader reads after Start), the ready programs the third page lists, and the facts the page
// shares with the desktop window (its size, the buttons' names, the palette, the listing's
// font metrics). The page's generator writes this into the markup, so the browser's first frame is
// the complete idle window before the core has even started, and the core, once started, finds it
// as it would have made it. Built for node; run at build time only.

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "demonstration.h"
#include "facts.h"
#include "language.h"
#include "markup_ids.h"
#include "narration.h"
#include "ready_programs.h"
#include "sample_program.h"

namespace {

constexpr int kLines = static_cast<int>(demo::kProgramLines.size());

// Keeps the last scene the core showed.
struct Window : demo::SceneView {
  demo::Scene scene;
  void Show(const demo::Scene&, const demo::Scene& after) override { scene = after; }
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
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // Every control character as \u00XX: JSON allows none of them raw.
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + '"';
}

}  // namespace

int main() {
  Window window;
  Timer timer;
  demo::Demonstration core{window, timer};
  core.Prepare();
  const demo::Scene& idle = window.scene;
  if (!(idle.cells == demo::Scene().cells) || idle.screen != demo::Scene().screen ||
      timer.enabled) {
    std::fputs("idle_window: the core's Prepare() did more than the idle window shows\n", stderr);
    return 1;
  }

  std::string out = "{\n  \"rows\": [\n";
  for (int line = 1; line <= kLines; ++line) {
    const bool current = line == idle.line;
    const bool active = demo::Contains(idle.block, line);
    out += std::string("    {\"text\": ") +
           Json(std::string(demo::kProgramLines[static_cast<std::size_t>(line - 1)])) +
           ", \"current\": " + (current ? "true" : "false") +
           ", \"active\": " + (active ? "true" : "false") +
           ", \"speech\": " + Json(demo::RowSpeech(line, current, active)) + "}" +
           (line < kLines ? ",\n" : "\n");
  }
  out += "  ],\n  \"cells\": [\n";
  for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
    const demo::Cell cell = demo::CellAt(slot);
    const demo::CellScene& shown = idle.cells[static_cast<std::size_t>(slot)];
    out += "    {\"id\": " + Json(page::CellId(cell)) + ", \"text\": " + Json(shown.text) +
           ", \"mark\": " + Json(page::MarkName(shown.mark)) +
           ", \"speech\": " + Json(demo::CellSpeech(cell, shown.text, shown.mark)) + "}" +
           (slot + 1 < demo::Scene::kCells ? ",\n" : "\n");
  }
  out += "  ],\n  \"buttons\": [";
  for (std::size_t k = 0; k < idle.enabled.size(); ++k) {
    out += std::string(k > 0 ? ", " : "") + (idle.enabled[k] ? "true" : "false");
  }
  out += "],\n  \"ready\": [\n";
  const auto ready = lang::ReadyPrograms();
  for (std::size_t k = 0; k < ready.size(); ++k) {
    out += "    {\"title\": " + Json(std::string(ready[k].title)) +
           ", \"text\": " + Json(std::string(ready[k].text)) + "}" +
           (k + 1 < ready.size() ? ",\n" : "\n");
  }
  out += "  ],\n  \"maxChars\": " + std::to_string(lang::kMaxChars) +
         ",\n  \"screenName\": " + Json(demo::kScreen) + ",\n";
  out += "  \"overview\": " + Json(demo::kOverview) + ",\n";
  out += "  \"window\": [" + std::to_string(demo::kWindowWidth) + ", " +
         std::to_string(demo::kWindowHeight) + "],\n  \"buttonNames\": [";
  for (std::size_t k = 0; k < demo::kButtonNames.size(); ++k) {
    out += std::string(k > 0 ? ", " : "") + Json(demo::kButtonNames[k]);
  }
  out += "],\n  \"palette\": {";
  for (std::size_t k = 0; k < demo::palette::kAll.size(); ++k) {
    const demo::NamedColour& c = demo::palette::kAll[k];
    out += std::string(k > 0 ? ", " : "") + Json(c.name) + ": [" + std::to_string(c.rgb.red) +
           ", " + std::to_string(c.rgb.green) + ", " + std::to_string(c.rgb.blue) + "]";
  }
  out += "},\n  \"codePixels\": " + std::to_string(demo::kCodePixels) +
         ",\n  \"tahoma\": {\"unitsPerEm\": " + std::to_string(demo::kTahomaUnitsPerEm) +
         ", \"winAscent\": " + std::to_string(demo::kTahomaWinAscent) +
         ", \"winDescent\": " + std::to_string(demo::kTahomaWinDescent) + "}\n}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
