#include "narration.h"

#include "announcement.h"

namespace demo {

std::string Narrator::Tell(const Scene& before, const Scene& after) {
  std::string text = Announcement(before, after);
  if (MustBeSaid(before, after)) {
    if (!text.empty()) {
      pace_.Pressed(text);
    }
  } else if (!pace_.Ticked(text, Minor(before, after))) {
    text.clear();
  }
  return text;
}

}  // namespace demo
