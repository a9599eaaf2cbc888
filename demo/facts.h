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

// The listing's font: bold Tahoma of this character height (18 pt at 96 dpi).
inline constexpr int kCodePixels = 24;

// The metrics of the Tahoma the layout was designed with: a line is the Windows ascent plus
// descent, each rounded on its own.
inline constexpr int kTahomaUnitsPerEm = 2048;
inline constexpr int kTahomaWinAscent = 2049;
inline constexpr int kTahomaWinDescent = 423;

}  // namespace demo
