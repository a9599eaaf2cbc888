#pragma once

// What the two Windows test programs share: their lines on the console, in UTF-8 for the
// Python side, and the list of a scenario's failed checks.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace console {

inline std::string Utf8(const std::wstring& text) {
  if (text.empty()) {
    return {};
  }
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                      nullptr, nullptr);
  return out;
}

// One line, flushed at once: the Python side reads as it comes, and a test that hangs still
// shows how far it got.
inline void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The checks of one scenario: "ok NAME", or a "FAIL NAME: ..." line for each that failed.
class Report {
 public:
  void Check(bool holds, const std::string& what) {
    if (!holds) {
      failures_.push_back(what);
    }
  }
  void End(const std::string& name) {
    if (failures_.empty()) {
      Print("ok " + name);
    } else {
      for (const std::string& what : failures_) {
        Print("FAIL " + name + ": " + what);
      }
      failed_ = true;
    }
    failures_.clear();
  }
  bool Failed() const { return failed_; }

 private:
  std::vector<std::string> failures_;
  bool failed_ = false;
};

}  // namespace console
