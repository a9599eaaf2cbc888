#pragma once

// The control ids of the window's parts, which a screen reader's test client also uses to
// tell the objects of an event apart: a component's is its row in the component table plus
// kComponent; the listing's rows and line numbers follow.

namespace ids {

inline constexpr int kComponent = 100;
inline constexpr int kRow = 1000;     // plus the line, 1 to 15
inline constexpr int kNumber = 1100;  // plus the line

}  // namespace ids
