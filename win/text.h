#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16, for the core's texts.
std::wstring Wide(std::string_view text);
// UTF-16 to UTF-8, for what the learner typed.
std::string Narrow(std::wstring_view text);
