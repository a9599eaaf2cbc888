#pragma once

#include <string>
#include <string_view>

// UTF-8 to UTF-16, for the core's texts.
std::wstring Wide(std::string_view text);
