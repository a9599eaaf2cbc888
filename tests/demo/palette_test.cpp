// The palette as the window definition states it: each colour by its name and what it colours,
// in the definition's encoding $00BBGGRR (low byte red, then green, then blue).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "facts.h"

namespace {

// One row of the expected palette; the test finds the palette entry by name, packs its colour with
// Bgr and compares the result with bgr, while colours only feeds the failure message.
struct Stated {
  const char* colours;
  const char* name;
  std::uint32_t bgr;
};

constexpr Stated kStated[] = {
    {"row background", "clWhite", 0x00FFFFFFU},
    {"current line and written cells", "clYellow", 0x0000FFFFU},
    {"text of the active block", "clBlue", 0x00FF0000U},
    {"text of the other lines", "clBlack", 0x00000000U},
    {"line numbers, light grey", "LineNumberColor", 0x00E9E9E9U},
    {"read cells, light orange", "ReadColor", 0x0080C2FFU},
    {"cell text", "clMaroon", 0x00000080U},
    {"screen background", "clCream", 0x00F0FBFFU},
    {"the captions of the memory and the screen", "clSilver", 0x00C0C0C0U},
};

// Red stays in the low byte, so red 255, green 194, blue 128 gives 0x0080C2FF, the value stated
// for ReadColor.
std::uint32_t Bgr(demo::Rgb rgb) {
  return static_cast<std::uint32_t>(rgb.red) | static_cast<std::uint32_t>(rgb.green) << 8U |
         static_cast<std::uint32_t>(rgb.blue) << 16U;
}

TEST(PaletteTest, EveryColourAsTheDefinitionStatesIt) {
  // The names in kStated are distinct, so equal sizes plus a match for each name leave no palette
  // entry unchecked.
  EXPECT_EQ(std::size(kStated), demo::palette::kAll.size()) << "a colour without its stated value";
  for (const Stated& stated : kStated) {
    const auto* entry = std::find_if(
        demo::palette::kAll.begin(), demo::palette::kAll.end(),
        [&](const demo::NamedColour& c) { return std::string(c.name) == stated.name; });
    // Must stop the test here, since entry is dereferenced below.
    ASSERT_NE(entry, demo::palette::kAll.end()) << "no colour named " << stated.name;
    EXPECT_EQ(Bgr(entry->rgb), stated.bgr) << stated.name << ", " << stated.colours;
    // RgbOf has to agree with the table entry too.
    EXPECT_EQ(Bgr(demo::RgbOf(entry->colour)), stated.bgr) << stated.name << ", " << stated.colours;
  }
}

}  // namespace
