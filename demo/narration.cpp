/*
 * Chooses the text for each scene change: a repeat of the last one gets an extra word, and a
 * tick's words may be dropped.
 */
#include "narration.h"

#include "announcement.h"

namespace demo {

std::string Narrator::Tell(const Scene& before, const Scene& after) {
  std::string text = Announcement(before, after);
  if (!text.empty() && text == told_) {
    const auto space = text.find(' ');
    text = space == std::string::npos ? text + ' ' + phrase::kAgain
                                      : text.insert(space + 1, std::string(phrase::kAgain) + ' ');
  }
  if (MustBeSaid(before, after)) {
    if (!text.empty()) {
      pace_.Pressed(text);
    }
  } else if (!pace_.Ticked(text, Minor(before, after))) {
    text.clear();
  }
  // Dropped words leave told_ alone, so repeats are judged against text actually given.
  if (!text.empty()) {
    told_ = text;
  }
  return text;
}

}  // namespace demo
