/*
 * A single object takes the place of every interface the core is given, so one NullViews can be
 * passed for all five constructor arguments. What the core shows is dropped; the one thing
 * remembered is whether the timer is on.
 */
#pragma once

// Views, buttons and a timer that do nothing, for the tools that drive the core alone.

#include "interfaces.h"

struct NullViews : demo::ListingView,
                   demo::CellsView,
                   demo::ScreenView,
                   demo::ButtonBar,
                   demo::StepTimer {
  void SelectLine(int) override {}
  void MarkCodeLines(const demo::LineSet&) override {}
  void ShowCell(demo::Cell, const std::string&, bool) override {}
  void MarkCellRead(demo::Cell) override {}
  void MarkCellNeutral(demo::Cell) override {}
  void ClearArrayMarks() override {}
  void MarkArrayRead(const demo::IndexSet&) override {}
  void MarkArrayWritten(const demo::IndexSet&) override {}
  void SetArrayCaption(int, const std::string&) override {}
  void ClearScreen() override {}
  void WriteToScreen(int) override {}
  void EndScreenLine() override {}
  void AddScreenLine(const std::string&) override {}
  void SetButtonEnabled(demo::Button, bool) override {}
  bool Enabled() const override { return armed; }
  void SetEnabled(bool enabled) override { armed = enabled; }
  // Off until the core calls SetEnabled. Nothing here raises a tick, so the driver has to call the
  // core's handlers itself.
  bool armed = false;
};
