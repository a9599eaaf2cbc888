#pragma once

#include "scene.h"

class QPlainTextEdit;

// The output screen: the read-only text box mOut showing the screen's rows.
class OutputScreen {
 public:
  explicit OutputScreen(QPlainTextEdit* mOut);

  // Changes the text from the rows before to the rows after.
  void Show(const demo::Scene& before, const demo::Scene& after);

 private:
  QPlainTextEdit* mOut_;
};
