#pragma once

// The due time a waitable timer is armed with for a countdown of so many milliseconds: in
// units of 100 ns, negative for a time counted from now. One unit more keeps an interval of 0
// a relative time, since 0 itself would be read as a moment long past.

#include <cstdint>

constexpr std::int64_t RelativeDueTime(int milliseconds) {
  return -static_cast<std::int64_t>(milliseconds > 0 ? milliseconds : 0) * 10'000 - 1;
}
