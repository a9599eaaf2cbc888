#pragma once

// What a listener hears of each step. The Narrator stands between the core and the real
// views: it passes every view operation on unchanged and keeps its own copy of what the
// learner sees (current line, active block, the twelve cells, the screen). After a handler
// has returned, TakeAnnouncement() says in one short Russian text what that handler
// changed, in the order it changed it, and leaves out whatever ended up as it was. Every
// front end speaks the same words: the desktop through its accessibility bridge, the web
// page through its live region.

#include <array>
#include <string>
#include <vector>

#include "interfaces.h"
#include "scene.h"
#include "sets.h"

namespace demo {

// The words of the marks, as a cell speaks them.
inline constexpr char kMarkNone[] = "не используется";
inline constexpr char kMarkRead[] = "чтение";
inline constexpr char kMarkWritten[] = "запись";

const char* MarkWord(Mark mark);

// "i" for the cell of i, "A[k]" for the cell of A[k].
std::string VariableName(Cell cell);

class Narrator : public ListingView, public CellsView, public ScreenView {
 public:
  Narrator(ListingView& listing, CellsView& cells, ScreenView& screen);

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

  // What changed since the last call, as one announcement; empty when nothing did. A run's
  // end (the end message added) is announced by the end message alone: the reset that comes
  // with it only returns every view to the idle look.
  std::string TakeAnnouncement();

 private:
  static constexpr int kCellCount = 12;  // i, then A[0..10]

  struct CellState {
    std::string text = "?!";
    Mark mark = Mark::None;
    friend bool operator==(const CellState&, const CellState&) = default;
  };

  // Something the learner sees, in the order a handler first touched it.
  enum class Topic { Line, Block, Cell, Screen };
  struct Touch {
    Topic topic;
    int cell;  // index into cells_ for Topic::Cell
  };

  static int SlotOf(Cell cell);
  void Touched(Topic topic, int cell = -1);
  void TouchCell(int slot);
  bool Differs(const Touch& touch) const;
  void Changed(Topic topic, int cell = -1);
  void SetMark(int slot, Mark mark);
  void MarkArray(const IndexSet& indexes, Mark mark);

  ListingView& listing_;
  CellsView& cells_;
  ScreenView& screen_;

  int line_ = 0;
  LineSet block_;
  std::array<CellState, kCellCount> cellStates_{};
  bool screenEmpty_ = true;

  // Since the last announcement: what was touched, and how things stood before; and what
  // changed, in the order it first changed.
  std::vector<Touch> touched_;
  std::vector<Touch> order_;
  int lineBefore_ = 0;
  LineSet blockBefore_;
  std::array<CellState, kCellCount> cellsBefore_{};
  std::vector<std::string> screenNews_;
  std::vector<std::string> endMessages_;
};

}  // namespace demo
