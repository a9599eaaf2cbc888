#pragma once

// A text as a JSON string, for the small tools that print what the core did for a test
// runner to read: quotes and backslashes escaped, every control character as \u00XX, the
// rest (UTF-8 included) as it is.

#include <cstdio>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace testing_support
