#pragma once

// Every word a listener hears, in one place: the words of the marks, of the listing's rows,
// of the cells and of the screen, the phrases the announcements are made of, and the end
// message, which the screen shows as well. Every front end speaks these words: the desktop
// through its accessibility bridge, the web page through its live region.

#include <string>
#include <string_view>

#include "interfaces.h"
#include "scene.h"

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
// Where the program is and what the buttons do, for a listener who has just found Start.
// The listing and the memory stand above the button bar in every layout, and come before it
// when a screen reader reads on.
inline constexpr char kOverview[] =
    "Программа и память — выше. Start — начать, Next — шаг, Stop — конец, "
    "Auto — шаг в секунду, Pause — пауза.";
// What the Stop action adds to the screen at the end of every run.
inline constexpr char kEndMessage[] = "Программа закончена...";

// The phrases of the announcements (announcement.h), as they stand inside a sentence.
namespace phrase {
// A learner's program: whether a test held, and a loop that is over.
inline constexpr char kHeld[] = "да";
inline constexpr char kFailed[] = "нет";
inline constexpr char kLoopOver[] = "цикл окончен";
// Said when the demonstration takes a program: the learner's own, or the sample back.
inline constexpr char kOwnReady[] = "Своя программа готова: Start — начать";
inline constexpr char kSampleReady[] = "Пример готов: Start — начать";
inline constexpr char kIs[] = " равно ";
inline constexpr char kMinus[] = "минус ";
inline constexpr char kOneLine[] = "строка ";
inline constexpr char kLines[] = "строки ";
inline constexpr char kOutsideLoops[] = "вне цикла";
inline constexpr char kLoopUpTo[] = "цикл до строки ";
inline constexpr char kLoopOf[] = "цикл: ";
inline constexpr char kScreenBrief[] = "экран ";
inline constexpr char kScreenOf[] = "экран: ";
inline constexpr char kScreenCleared[] = "экран очищен";
inline constexpr char kNewRow[] = "новая строка";
inline constexpr char kPaused[] = "пауза";
inline constexpr char kAutomatic[] = "автоматически";
// Put after the first word of a text that would repeat the one told last ("Экран ещё 9."):
// a screen reader takes a text equal to the last one it was given for an echo and drops it.
inline constexpr char kAgain[] = "ещё";
}  // namespace phrase

const char* MarkWord(Mark mark);

// "i" for the cell of i, "A[k]" for the cell of A[k].
std::string VariableName(Cell cell);

// The text without the blanks and tabs around it.
std::string Trimmed(std::string_view text);

// "минус 1" for "-1": a voice reads a bare hyphen as nothing.
std::string SpokenValue(const std::string& text);

// One listing row as it is spoken: "Строка 6: for i := 0 to 10 do, текущая строка,
// активный блок". White space around the text is not spoken.
std::string RowSpeech(int line, std::string_view text, bool current, bool active);
// The same for a line of the sample program.
std::string RowSpeech(int line, bool current, bool active);

// The variable, the caption and the mark: "A[3] 2 запись"; the name as a learner's program
// spells it ("B[2,3]"), or the sample's cell.
std::string CellSpeech(std::string_view name, std::string_view text, Mark mark);
std::string CellSpeech(Cell cell, const std::string& text, Mark mark);

}  // namespace demo
