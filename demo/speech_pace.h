#pragma once

// Keeps the words of automatic stepping from running behind the steps. A screen reader
// queues what it is sent and says it all, one text after another (Orca 43 cannot be told
// to drop what is waiting), while a tick comes every interval whatever the voice is doing.
// So the pace keeps its own estimate of when the voice falls silent and leaves out a tick's
// words while the last ones are surely still being said; the next tick that finds the
// voice free says its step again. What a press says always goes out.
//
// Time is counted in intervals: a tick comes one interval after the step before it has
// finished, so counting one interval per tick never runs ahead of the clock, and an
// estimate that is too late only leaves out words, never sends too many.

#include <string_view>

#include "interfaces.h"

namespace demo {

// At least as long as espeak-ng's Russian voice takes to say the text at its default rate
// (Orca's default), pause after it included, in seconds. The rate per sound is fitted to
// every text the program says; bench/speech.py checks it against the voice.
double SpeakingTime(std::string_view text);

class SpeechPace {
 public:
  explicit SpeechPace(double intervalSeconds = kStepInterval / 1000.0);

  // A press: the key cuts the voice short (screen readers do), and its words go out now.
  void Pressed(std::string_view text);
  // A tick, one interval after the last press or tick: true if its words go out now. They
  // go out when the voice, having said them, is at most kMostBehind behind this tick; a
  // minor step's words only when the voice is free and they end before the next tick, so
  // that they never hold up the words of the step after it.
  bool Ticked(std::string_view text, bool minor);

  // The most the voice may run behind the last tick: less than the 2 s a listener can
  // follow, by what a screen reader takes to pass a text on, and no less than the words of
  // a written element take ("A[0] минус 1").
  static constexpr double kMostBehind = 1.8;

  // What the screen reader itself says of a press, at most: its echo of the key and the
  // button the focus moved to ("space", "Pause push button").
  static constexpr double kPressWords = 2.0;

 private:
  double interval_;
  double now_ = 0;       // seconds since the last press
  double silentAt_ = 0;  // when the voice is done with everything sent, at the latest
};

}  // namespace demo
