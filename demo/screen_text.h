#pragma once

// The rules of the output screen's rows, free of Qt: rows separated by line breaks, where
// the empty text is one empty row and a text ending in a line break has an empty open row.
// They are the rules of a Windows multi-line text box: an empty last row is not counted, a
// write goes to the last counted row, and adding an empty row after a filled one leaves an
// open row below it. A ScreenText edits rows kept elsewhere (the scene's), so the rows
// have one home.

#include <string>
#include <vector>

namespace demo {

class ScreenText {
 public:
  explicit ScreenText(std::vector<std::string>& rows) : rows_(rows) {}

  void Clear();
  // Appends the value as "%3d" to the row at index LineCount() - 1, or to the first row.
  void Write(int value);
  // Adds the text as a row at the end.
  void AddLine(const std::string& text);
  // Two empty adds: closes the row, leaving one blank row before the next write.
  void EndLine();

  // The number of rows, less one when the last row is empty.
  int LineCount() const;
  // All rows, the open row included.
  const std::vector<std::string>& Rows() const { return rows_; }
  // The whole text, rows joined by the given line break.
  std::string Text(const std::string& lineBreak = "\r\n") const;

 private:
  std::vector<std::string>& rows_;
};

}  // namespace demo
