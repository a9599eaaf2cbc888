#pragma once

#include <bitset>
#include <initializer_list>

namespace demo {

// A set of small non-negative numbers, 0 to 255, like the sample program's `set of byte`.
// Line sets hold code line numbers, index sets hold array indexes; a view ignores members
// that have no row or cell.
using SmallSet = std::bitset<256>;
using LineSet = SmallSet;
using IndexSet = SmallSet;

// Members outside 0..255 cannot be members, so they are left out.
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
