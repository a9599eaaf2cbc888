#pragma once

// What a listener hears: the words of the marks, of the listing's rows and of the cells, and
// what a press or tick changed, told from the scene before it and the scene after it. Every
// front end speaks the same words: the desktop through its accessibility bridge, the web
// page through its live region.

#include <string>
#include <string_view>

#include "interfaces.h"
#include "scene.h"
#include "speech_pace.h"

namespace demo {

// The words of the marks, as a cell speaks them.
inline constexpr char kMarkNone[] = "не используется";
inline constexpr char kMarkRead[] = "чтение";
inline constexpr char kMarkWritten[] = "запись";
// The words of the listing and the screen's name.
inline constexpr char kLine[] = "Строка";
inline constexpr char kCurrentLine[] = "текущая строка";
inline constexpr char kActiveBlock[] = "активный блок";
inline constexpr char kScreen[] = "Экран";
// Put after the first word of a text that would repeat the one told last ("Экран ещё 9."):
// a screen reader takes a text equal to the last one it was given for an echo and drops it.
inline constexpr char kAgain[] = "ещё";

const char* MarkWord(Mark mark);

// "i" for the cell of i, "A[k]" for the cell of A[k].
std::string VariableName(Cell cell);

// The text without the blanks and tabs around it.
std::string Trimmed(std::string_view text);

// One listing row as it is spoken: "Строка 6: for i := 0 to 10 do, текущая строка,
// активный блок". White space around the text is not spoken.
std::string RowSpeech(int line, std::string_view text, bool current, bool active);
// The same for a line of the sample program.
std::string RowSpeech(int line, bool current, bool active);

// The variable, the caption and the mark: "A[3] 2 запись".
std::string CellSpeech(Cell cell, const std::string& text, Mark mark);

// What a screen reader is given of each press or tick: the words of announcement.h for
// the change from the scene before to the scene after, or nothing, on a tick of automatic
// stepping whose words would come too late (speech_pace.h). No two texts told one after
// the other are the same.
class Narrator {
 public:
  std::string Tell(const Scene& before, const Scene& after);

 private:
  SpeechPace pace_;
  std::string told_;  // the last text given
};

}  // namespace demo
