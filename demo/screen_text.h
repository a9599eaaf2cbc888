#pragma once

// The output screen's text as a model of its own, free of Qt: rows separated by line
// breaks, where the empty text is one empty row and a text ending in a line break has an
// empty open row. The rules reproduce how the original text box counted and added rows.

#include <string>
#include <vector>

namespace demo {

class ScreenText {
 public:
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
  std::vector<std::string> rows_{std::string()};
};

}  // namespace demo
