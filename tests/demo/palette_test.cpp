// The palette in the encoding the window definition writes colours in: $00BBGGRR, low byte
// red, then green, then blue.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "facts.h"

namespace {

struct Expected {
  demo::Colour colour;
  std::uint32_t bgr;
};

constexpr Expected kEncoded[] = {
    {demo::Colour::White, 0x00FFFFFFU},      {demo::Colour::Yellow, 0x0000FFFFU},
    {demo::Colour::Blue, 0x00FF0000U},       {demo::Colour::Black, 0x00000000U},
    {demo::Colour::LineNumber, 0x00E9E9E9U}, {demo::Colour::Read, 0x0080C2FFU},
    {demo::Colour::Maroon, 0x00000080U},     {demo::Colour::Cream, 0x00F0FBFFU},
    {demo::Colour::Silver, 0x00C0C0C0U},
};

std::uint32_t Bgr(demo::Rgb rgb) {
  return static_cast<std::uint32_t>(rgb.red) | static_cast<std::uint32_t>(rgb.green) << 8U |
         static_cast<std::uint32_t>(rgb.blue) << 16U;
}

TEST(PaletteTest, EveryColourHasItsValue) {
  ASSERT_EQ(std::size(kEncoded), demo::palette::kAll.size());
  for (const Expected& expected : kEncoded) {
    const demo::NamedColour& entry = demo::palette::kAll[static_cast<std::size_t>(expected.colour)];
    EXPECT_EQ(Bgr(entry.rgb), expected.bgr) << entry.name;
    EXPECT_EQ(Bgr(demo::RgbOf(expected.colour)), expected.bgr) << entry.name;
  }
}

}  // namespace
