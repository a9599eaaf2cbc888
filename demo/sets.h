#pragma once

#include <bitset>
#include <initializer_list>

namespace demo {

// A set of small non-negative numbers, like the sample program's `set of byte` but up to 511:
// a learner's own program may have 300 lines. Line sets hold code line numbers, index sets
// hold array indexes; a view ignores members that have no row or cell.
using SmallSet = std::bitset<512>;
using LineSet = SmallSet;
using IndexSet = SmallSet;

// Members outside 0..511 cannot be members, so they are left out.
inline SmallSet MakeSet(std::initializer_list<int> members) {
  SmallSet set;
  for (int m : members) {
    if (m >= 0 && m < static_cast<int>(set.size())) {
      set.set(static_cast<std::size_t>(m));
    }
  }
  return set;
}

inline bool Contains(const SmallSet& set, int member) {
  return member >= 0 && member < static_cast<int>(set.size()) &&
         set.test(static_cast<std::size_t>(member));
}

}  // namespace demo
