#pragma once

// The facts the desktop window and the web page share, stated once: the window's size, the
// buttons' names, the palette as RGB values and the metrics the listing is laid out with.
// The Qt window converts them; the page's build reads them as JSON from the core itself.
// Captions, places and fonts of the components stay in the window definition (ui/*.ui).

#include <array>
#include <cstddef>
#include <cstdint>

#include "interfaces.h"

namespace demo {

inline constexpr int kWindowWidth = 1056;
inline constexpr int kWindowHeight = 606;

// The object names of the five buttons, in the order of demo::Button.
inline constexpr std::array<const char*, Scene::kButtons> kButtonNames = {
    "bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto"};

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// The fixed colours of the demonstration, one table; the system colours come from the
// platform. Each front end converts an entry into its own colour type; the names are the
// ones the page's style sheet knows them by.
enum class Colour { White, Yellow, Blue, Black, LineNumber, Read, Maroon, Cream, Silver };

struct NamedColour {
  Colour colour;
  const char* name;
  Rgb rgb;
};

namespace palette {
inline constexpr std::array<NamedColour, 9> kAll = {{
    {Colour::White, "clWhite", {255, 255, 255}},  // listing rows
    {Colour::Yellow, "clYellow", {255, 255, 0}},  // current line, written cell
    {Colour::Blue, "clBlue", {0, 0, 255}},        // active block
    {Colour::Black, "clBlack", {0, 0, 0}},        // the other lines
    {Colour::LineNumber, "LineNumberColor", {0xE9, 0xE9, 0xE9}},
    {Colour::Read, "ReadColor", {255, 194, 128}},  // read cell: light orange
    {Colour::Maroon, "clMaroon", {128, 0, 0}},     // cell text
    {Colour::Cream, "clCream", {255, 251, 240}},   // output screen
    {Colour::Silver, "clSilver", {192, 192, 192}},
}};

// Entry k of the table is the colour k, so a colour finds its entry by its value.
constexpr bool InColourOrder() {
  for (std::size_t k = 0; k < kAll.size(); ++k) {
    if (static_cast<std::size_t>(kAll[k].colour) != k) {
      return false;
    }
  }
  return true;
}
static_assert(InColourOrder());
}  // namespace palette

constexpr Rgb RgbOf(Colour colour) {
  return palette::kAll[static_cast<std::size_t>(colour)].rgb;
}

// What each state becomes where the system asks for high contrast: the system's own colours
// only, by their roles, and a frame where a colour alone would not tell two states apart. The
// page's forced-colours rules say the same in CSS; the Windows program draws from this table.
namespace high_contrast {

enum class System {
  Window,  // what text boxes and lists stand on
  WindowText,
  Highlight,  // what is selected or current
  HighlightText,
  HotTrack,    // a link, or what stands out
  GrayText,    // what cannot be used now
  ButtonFace,  // panels and buttons
  ButtonText,
};

enum class Frame { None, Thin, Dashed, Thick };

enum class State {
  Line,         // a row of the listing
  ActiveLine,   // a row of the active block
  CurrentLine,  // the current line, in the block or not
  LineNumber,
  Cell,  // a memory cell, unmarked
  ReadCell,
  WrittenCell,
  Caption,  // a label on a panel
  Screen,   // the text boxes
  Button,
  DisabledButton,
};

struct Look {
  State state;
  System text, background;
  Frame frame;
  System frameColour;
};

inline constexpr std::array<Look, 11> kLooks = {{
    {State::Line, System::WindowText, System::Window, Frame::None, System::WindowText},
    {State::ActiveLine, System::HotTrack, System::Window, Frame::None, System::HotTrack},
    {State::CurrentLine, System::HighlightText, System::Highlight, Frame::None, System::WindowText},
    {State::LineNumber, System::WindowText, System::Window, Frame::None, System::WindowText},
    {State::Cell, System::WindowText, System::Window, Frame::Thin, System::WindowText},
    {State::ReadCell, System::HotTrack, System::Window, Frame::Dashed, System::HotTrack},
    {State::WrittenCell, System::HighlightText, System::Highlight, Frame::Thick,
     System::WindowText},
    {State::Caption, System::ButtonText, System::ButtonFace, Frame::None, System::ButtonText},
    {State::Screen, System::WindowText, System::Window, Frame::None, System::WindowText},
    {State::Button, System::ButtonText, System::ButtonFace, Frame::None, System::ButtonText},
    {State::DisabledButton, System::GrayText, System::ButtonFace, Frame::None, System::GrayText},
}};

constexpr bool InStateOrder() {
  for (std::size_t k = 0; k < kLooks.size(); ++k) {
    if (static_cast<std::size_t>(kLooks[k].state) != k) {
      return false;
    }
  }
  return true;
}
static_assert(InStateOrder());

constexpr const Look& LookOf(State state) {
  return kLooks[static_cast<std::size_t>(state)];
}

}  // namespace high_contrast

// The listing's font: bold Tahoma of this character height (18 pt at 96 dpi).
inline constexpr int kCodePixels = 24;

// The metrics of the Tahoma the layout was designed with: a line is the Windows ascent plus
// descent, each rounded on its own.
inline constexpr int kTahomaUnitsPerEm = 2048;
inline constexpr int kTahomaWinAscent = 2049;
inline constexpr int kTahomaWinDescent = 423;

}  // namespace demo
