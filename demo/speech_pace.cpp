#include "speech_pace.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace demo {

namespace {

// Fitted by least squares to espeak-ng 1.51, voice ru at its default rate, over every text
// the program says (bench/speech_texts lists them, bench/speech.py checks the fit), then
// raised by the longest the voice took beyond the fit, so that no text takes longer.
constexpr double kStart = 0.46 + 0.18;  // the pause after a text, and the margin
constexpr double kPerLetter = 0.0587;   // a Cyrillic letter, or one of a number's name
constexpr double kPerLatin = 0.145;     // a Latin letter is read by its name
constexpr double kPerBracket = 0.125;   // a bracket is read as a short pause
constexpr double kPerBreak = 0.312;     // so are , : ; . between words

// The letters of the Russian names of 0 to 15, as the voice reads the numbers.
constexpr std::array<int, 16> kNumberLetters = {4, 4, 3, 3,  6,  4,  5,  4,
                                                6, 6, 6, 11, 10, 10, 12, 10};

}  // namespace

double SpeakingTime(std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  double letters = 0;
  int latin = 0;
  int brackets = 0;
  int breaks = 0;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      int number = 0;
      std::size_t digits = 0;
      for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
        number = std::min(number * 10 + (text[at] - '0'), 1000);
      }
      letters += number < static_cast<int>(kNumberLetters.size())
                     ? kNumberLetters[static_cast<std::size_t>(number)]
                     : 6.0 * static_cast<double>(digits);
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      ++latin;
    } else if (c == '[' || c == ']') {
      ++brackets;
    } else if ((c == ',' || c == ':' || c == ';' || c == '.') && at + 1 < text.size() &&
               text[at + 1] == ' ') {
      ++breaks;
    } else if (byte == 0xD0 || byte == 0xD1) {
      ++letters;  // the first of a Cyrillic letter's two bytes
    }
    ++at;
  }
  return kStart + kPerLetter * letters + kPerLatin * latin + kPerBracket * brackets +
         kPerBreak * breaks;
}

SpeechPace::SpeechPace(double intervalSeconds) : interval_(intervalSeconds) {}

void SpeechPace::Pressed(std::string_view text) {
  // A key cuts short whatever the screen reader was saying.
  silentAt_ = kPressWords + SpeakingTime(text);
  now_ = 0;
}

bool SpeechPace::Ticked(std::string_view text, bool minor) {
  now_ += interval_;
  const double speaking = SpeakingTime(text);
  const double end = std::max(now_, silentAt_) + speaking;
  const bool goes = minor ? silentAt_ <= now_ && speaking <= interval_ : end <= now_ + kMostBehind;
  if (goes) {
    silentAt_ = end;
  }
  return goes;
}

}  // namespace demo
