#pragma once

// Picks one of the events that can happen now, each with its weight, for the random
// learners that press buttons and let the timer tick.

#include <array>
#include <cstddef>
#include <random>

template <typename Event>
struct Weighted {
  Event event;
  unsigned weight;
};

// canHappen(event) says whether the event is possible now; at least one must be.
template <typename Event, std::size_t N, typename CanHappen>
Event PickWeighted(const std::array<Weighted<Event>, N>& weights, CanHappen canHappen,
                   std::mt19937& rng) {
  unsigned total = 0;
  for (const auto& w : weights) {
    total += canHappen(w.event) ? w.weight : 0;
  }
  unsigned roll = static_cast<unsigned>(rng() % total);
  for (const auto& w : weights) {
    if (!canHappen(w.event)) {
      continue;
    }
    if (roll < w.weight) {
      return w.event;
    }
    roll -= w.weight;
  }
  return weights.back().event;  // not reached while some event is possible
}
