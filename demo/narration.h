#pragma once

// What a screen reader is given of each press or tick: the words of announcement.h for the
// change from the scene before to the scene after, or nothing, on a tick of automatic
// stepping whose words would come too late (speech_pace.h). No two texts told one after the
// other are the same. The words themselves, and those of the rows and the cells, are in
// words.h.

#include <string>

#include "scene.h"
#include "speech_pace.h"
#include "words.h"

namespace demo {

class Narrator {
 public:
  std::string Tell(const Scene& before, const Scene& after);

 private:
  SpeechPace pace_;
  std::string told_;  // the last text given
};

}  // namespace demo
