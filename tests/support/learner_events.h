#pragma once

// What a learner can do: press one of the five buttons, let the armed timer tick, or switch
// the window to its other page. The core's tests and the window's tests name the same events
// the same way; the core has no pages, so to its tests the page switch never happens.

namespace learner {

enum class Event { Start, Next, Stop, Auto, Pause, Tick, OtherPage };

inline const char* EventName(Event e) {
  switch (e) {
    case Event::Start:
      return "Start";
    case Event::Next:
      return "Next";
    case Event::Stop:
      return "Stop";
    case Event::Auto:
      return "Auto";
    case Event::Pause:
      return "Pause";
    case Event::Tick:
      return "tick";
    case Event::OtherPage:
      return "page";
  }
  return "?";
}

}  // namespace learner
