#pragma once

// The ready programs a learner picks from on the third tab, one for each kind of task of
// this family; every front end lists these, in this order.

#include <span>
#include <string_view>

namespace lang {

struct ReadyProgram {
  std::string_view title;  // what the list shows
  std::string_view text;   // the program, as the box takes it
};

std::span<const ReadyProgram> ReadyPrograms();

}  // namespace lang
