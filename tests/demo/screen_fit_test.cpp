// The window on screens of every size: where it fits it keeps its scale, where it does not it
// takes the largest scale that fits, frame included, and it stands centred on the work area.

#include "screen_fit.h"

#include <gtest/gtest.h>

#include "facts.h"

namespace {

using demo::Area;
using demo::Extent;
using demo::FittingDpi;
using demo::ScaledLength;

bool Fits(int dpi, Extent area, Extent frame) {
  return ScaledLength(demo::kWindowWidth, dpi) + frame.width <= area.width &&
         ScaledLength(demo::kWindowHeight, dpi) + frame.height <= area.height;
}

struct Screen {
  const char* what;
  int dpi;
  Extent area;   // the work area
  Extent frame;  // the frame's width and height at `dpi`
  int expected;
};

// The frame of a dialog window at 96 and 144 dpi, as Windows' classic metrics make it.
constexpr Extent kFrame96{6, 29};
constexpr Extent kFrame144{10, 41};

constexpr Screen kScreens[] = {
    {"a desktop at 100 %", 96, {1920, 1040}, kFrame96, 96},
    {"1280 x 1024 with a task bar", 96, {1280, 984}, kFrame96, 96},
    {"exactly the window with its frame", 96, {1062, 635}, kFrame96, 96},
    {"one pixel too narrow", 96, {1061, 635}, kFrame96, 95},
    {"one pixel too low", 96, {1062, 634}, kFrame96, 95},
    {"a projector at 1024 x 768, no frame", 96, {1024, 768}, {0, 0}, 93},
    {"a projector at 1024 x 768 with a task bar", 96, {1024, 728}, kFrame96, 92},
    {"a netbook at 1024 x 600 with a task bar", 96, {1024, 560}, kFrame96, 84},
    {"a laptop at 150 % with room", 144, {1920, 1040}, kFrame144, 144},
    {"a laptop at 150 % of 1366 x 768", 144, {1366, 728}, kFrame144, 108},
    {"a screen too small for any readable scale", 96, {400, 300}, kFrame96, demo::kSmallestFitDpi},
};

TEST(ScreenFitTest, TheLargestScaleThatFitsNeverAboveTheScreens) {
  for (const Screen& s : kScreens) {
    const int dpi = FittingDpi(s.dpi, s.area, s.frame);
    EXPECT_EQ(dpi, s.expected) << s.what;
    EXPECT_LE(dpi, s.dpi) << s.what;
    if (dpi > demo::kSmallestFitDpi) {
      EXPECT_TRUE(Fits(dpi, s.area, s.frame)) << s.what;
    }
    if (dpi < s.dpi) {
      EXPECT_FALSE(Fits(dpi + 1, s.area, s.frame)) << s.what << ": " << dpi + 1 << " fits too";
    }
  }
}

TEST(ScreenFitTest, EdgesScaleAsWindowsRoundsThem) {
  struct Case {
    int pixels;
    int dpi;
    int scaled;
  };
  constexpr Case kCases[] = {{1056, 96, 1056}, {606, 96, 606}, {1056, 144, 1584}, {387, 92, 371},
                             {57, 120, 71},    {1, 144, 2},    {606, 84, 530},    {1056, 93, 1023}};
  for (const Case& c : kCases) {
    EXPECT_EQ(ScaledLength(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
  }
}

TEST(ScreenFitTest, CentredOnTheWorkAreaAndNeverOffItsTopLeft) {
  struct Case {
    const char* what;
    Area area;
    Extent outer;
    demo::Point expected;
  };
  constexpr Case kCases[] = {
      {"centred", {0, 0, 1280, 984}, {1062, 635}, {109, 174}},
      {"task bar on the left", {60, 0, 964, 768}, {900, 600}, {92, 84}},
      {"task bar at the top", {0, 40, 1024, 560}, {1020, 560}, {2, 40}},
      {"larger than the area", {0, 0, 800, 500}, {1062, 635}, {0, 0}},
      {"on a second monitor", {1920, 0, 1024, 728}, {1018, 593}, {1923, 67}},
  };
  for (const Case& c : kCases) {
    const demo::Point at = demo::CentredIn(c.area, c.outer);
    EXPECT_EQ(at.x, c.expected.x) << c.what;
    EXPECT_EQ(at.y, c.expected.y) << c.what;
  }
}

}  // namespace
