#pragma once

// What a listener hears of each step. The Narrator stands between the core and the real
// views and buttons: it passes every operation on unchanged and keeps, as one Scene, what
// the learner sees. After a handler has returned, TakeAnnouncement() gives the words for
// what changed since the last call (announcement.h) — or nothing, on a tick of automatic
// stepping whose words would come too late (speech_pace.h). Every front end speaks the
// same words: the desktop through its accessibility bridge, the web page through its live
// region.

#include <memory>
#include <string>

#include "interfaces.h"
#include "scene.h"
#include "sets.h"
#include "speech_pace.h"

namespace demo {

// The words of the marks, as a cell speaks them.
inline constexpr char kMarkNone[] = "не используется";
inline constexpr char kMarkRead[] = "чтение";
inline constexpr char kMarkWritten[] = "запись";

const char* MarkWord(Mark mark);

// "i" for the cell of i, "A[k]" for the cell of A[k].
std::string VariableName(Cell cell);

class Narrator : public ListingView, public CellsView, public ScreenView, public ButtonBar {
 public:
  Narrator(ListingView& listing, CellsView& cells, ScreenView& screen, ButtonBar& buttons);
  ~Narrator() override;
  Narrator(const Narrator&) = delete;
  Narrator& operator=(const Narrator&) = delete;

  void SelectLine(int line) override;
  void MarkCodeLines(const LineSet& lines) override;

  void ShowCell(Cell cell, const std::string& text, bool markWritten) override;
  void MarkCellRead(Cell cell) override;
  void MarkCellNeutral(Cell cell) override;
  void ClearArrayMarks() override;
  void MarkArrayRead(const IndexSet& indexes) override;
  void MarkArrayWritten(const IndexSet& indexes) override;
  void SetArrayCaption(int k, const std::string& text) override;

  void ClearScreen() override;
  void WriteToScreen(int value) override;
  void EndScreenLine() override;
  void AddScreenLine(const std::string& text) override;

  void SetButtonEnabled(Button button, bool enabled) override;

  // What to say of the changes since the last call; empty when there is nothing to say, or
  // when a tick's words are left out to keep pace.
  std::string TakeAnnouncement();

  // What the learner sees now.
  const Scene& scene() const { return scene_; }

 private:
  CellScene* CellOf(Cell cell);
  void MarkArray(const IndexSet& indexes, Mark mark);

  ListingView& listing_;
  CellsView& cells_;
  ScreenView& screen_;
  ButtonBar& buttons_;

  Scene scene_;
  struct ScreenRows;  // the screen's text model, kept out of the front ends' sight
  std::unique_ptr<ScreenRows> screenText_;
  Scene told_;  // the scene at the last call of TakeAnnouncement()
  SpeechPace pace_;
};

}  // namespace demo
