#pragma once

// The scanner: the text, one token at a time, each with where it starts. It also checks the
// text as a whole before the parser sees it: its encoding, its size and its line count.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language.h"

namespace lang::detail {

enum class Tok : std::uint8_t {
  End,    // the end of the text
  Error,  // the scanner's error, held by the scanner
  Ident,
  Number,
  String,
  Unsupported,  // a word of Pascal this language leaves out: procedure, case, ...
  Plus,
  Minus,
  Star,
  Slash,
  LParen,
  RParen,
  LBracket,
  RBracket,
  Comma,
  Colon,
  Semicolon,
  Dot,
  DotDot,
  Assign,
  Eq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  // The keywords, in the order of kKeywords.
  Program,
  Var,
  Begin,
  EndWord,
  For,
  To,
  Downto,
  Do,
  While,
  Repeat,
  Until,
  If,
  Then,
  Else,
  Div,
  Mod,
  And,
  Or,
  Not,
  Array,
  Of,
  Integer,
  Write,
  Writeln,
};

struct Token {
  Tok kind = Tok::End;
  Position at;
  std::uint32_t begin = 0, end = 0;  // its bytes in the text
  std::int64_t number = 0;           // a number's value, held at kNumberCap once it is past it
};

// Past this a number is too big in any case; the parser names the limit.
inline constexpr std::int64_t kNumberCap = std::int64_t{1} << 40;

// "Строка 3, позиция 7: " and the rest of the message.
Error MakeError(Position at, std::string_view what);

// The first fault of the text as a whole: a byte that is not UTF-8, a NUL, a character past
// kMaxChars, a line past kMaxLines. Nothing where the text is sound.
std::optional<Error> CheckText(std::string_view text, std::uint32_t* stop);

// The lines of the text, split at \n, \r\n or \r.
std::vector<std::string> SplitLines(std::string_view text);

class Scanner {
 public:
  explicit Scanner(std::string_view text);

  // The text ends early at a fault of the whole text: reaching its end gives that error.
  void CutAt(const Error& fault) { cut_ = fault; }

  Token Next();
  const std::optional<Error>& error() const { return error_; }
  // The first comment of the first line that begins with "Задание", trimmed.
  const std::string& task() const { return task_; }
  std::string_view Text(const Token& token) const {
    return text_.substr(token.begin, token.end - token.begin);
  }
  // A string token's characters, its doubled apostrophes made single.
  std::string StringValue(const Token& token) const;

 private:
  char Peek(std::uint32_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  void Advance();  // one byte, keeping the line and column
  bool SkipBlanksAndComments();
  void Comment(Position at, std::uint32_t body, std::uint32_t body_end);
  Token Fail(Position at, std::string_view what);
  Token FailAtEnd(Position at, std::string_view what);  // the cut's error, if there is one
  Token Word(Token token);
  Token NumberToken(Token token);
  Token Strange(Token token);

  std::string_view text_;
  std::uint32_t pos_ = 0;
  Position here_{1, 1};
  std::optional<Error> error_;
  std::optional<Error> cut_;
  std::string task_;
  bool task_seen_ = false;
};

// Why a word of Pascal is left out of this language, or empty for any other word. Reserved
// words are scanned as Tok::Unsupported; the others (real, readln, ...) are names that the
// checks explain where they are not declared.
std::string_view LeftOut(std::string_view word, bool* reserved);

// A word in lower case, for comparing names as Pascal does, without regard to case.
std::string Lower(std::string_view word);

// What a token is called in a message: «:=», «begin», «x», or "конец текста".
std::string Describe(const Scanner& scanner, const Token& token);

}  // namespace lang::detail
