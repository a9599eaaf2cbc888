#pragma once

// The words a screen reader says of one press or tick, made from what the learner saw just
// before it and sees after it, and nothing else: the desktop and the page say the same.
//
// What the step did that matters most comes first: the cell it wrote and the new value, or
// what it printed; then the line it went to, and the loop when that changed. The marks of
// the cells and the text of the line are not said; each cell and each row of the listing
// tells them to a reader who goes there. A tick of automatic stepping says only the first
// of those, so that the words keep up with a step a second; the end of a run is said by
// the end message alone, and Pause by which way it switched.

#include <string>

#include "scene.h"
#include "words.h"

namespace demo {

// Where the run controls stand, as the buttons show it.
enum class Stepping { Idle, Manual, Automatic };
Stepping SteppingOf(const Scene& scene);

// Empty when nothing a listener needs to hear changed.
std::string Announcement(const Scene& before, const Scene& after);

// The Stop action: the run controls went back to idle.
bool EndsRun(const Scene& before, const Scene& after);

// A press or tick that is always said, whatever the pace of the words: Pause, Stop, Auto,
// the end of a run, and every step by hand.
bool MustBeSaid(const Scene& before, const Scene& after);

// A step whose words may be left out first in automatic stepping: it wrote no element of A
// and printed nothing (it counted i on, or went to another line).
bool Minor(const Scene& before, const Scene& after);

}  // namespace demo
