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

// The fixed colours of the demonstration; the system colours come from the platform.
struct NamedColour {
  const char* name;
  Rgb rgb;
};
namespace palette {
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kYellow{255, 255, 0};  // current line, written cell
inline constexpr Rgb kBlue{0, 0, 255};      // active block
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kLineNumber{0xE9, 0xE9, 0xE9};
inline constexpr Rgb kRead{255, 194, 128};   // read cell: light orange
inline constexpr Rgb kMaroon{128, 0, 0};     // cell text
inline constexpr Rgb kCream{255, 251, 240};  // output screen
inline constexpr Rgb kSilver{192, 192, 192};

// By the names the page's style sheet knows them by.
inline constexpr std::array<NamedColour, 9> kAll = {{
    {"clWhite", kWhite},
    {"clYellow", kYellow},
    {"clBlue", kBlue},
    {"clBlack", kBlack},
    {"LineNumberColor", kLineNumber},
    {"ReadColor", kRead},
    {"clMaroon", kMaroon},
    {"clCream", kCream},
    {"clSilver", kSilver},
}};
}  // namespace palette

// The listing's font: bold Tahoma of this character height (18 pt at 96 dpi).
inline constexpr int kCodePixels = 24;

// The metrics of the Tahoma the layout was designed with: a line is the Windows ascent plus
// descent, each rounded on its own.
inline constexpr int kTahomaUnitsPerEm = 2048;
inline constexpr int kTahomaWinAscent = 2049;
inline constexpr int kTahomaWinDescent = 423;

}  // namespace demo
