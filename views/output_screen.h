#pragma once

#include "interfaces.h"
#include "screen_text.h"

class QPlainTextEdit;

// The output screen: the read-only text box mOut showing a ScreenText.
class OutputScreen : public demo::ScreenView {
 public:
  explicit OutputScreen(QPlainTextEdit* mOut);

  void ClearScreen() override;
  void WriteToScreen(int value) override;
  void EndScreenLine() override;
  void AddScreenLine(const std::string& text) override;

  const ScreenText& Text() const { return text_; }

 private:
  void Show();

  QPlainTextEdit* mOut_;
  ScreenText text_;
};
