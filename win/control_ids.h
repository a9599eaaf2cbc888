#pragma once

// The control ids of the window's parts, which a screen reader's test client also uses to
// tell the objects of an event apart: a component's is its row in the component table plus
// kComponent; the listing's rows and line numbers follow, then what a learner's own program
// brings: its cells and the third tab's controls.

namespace ids {

inline constexpr int kComponent = 100;
inline constexpr int kRow = 1000;        // plus the line, 1 to 300
inline constexpr int kNumber = 1400;     // plus the line
inline constexpr int kCell = 2000;       // plus the slot of a learner's program's cell, up to 416
inline constexpr int kOwnMemory = 2900;  // the panel that holds those cells
inline constexpr int kOwnPage = 3000;    // the third tab's page, then its controls

}  // namespace ids
