/*
 * Checks program text and cuts it into tokens, with Russian messages that name the line and column
 * of a fault. CheckText finds the first bad byte or broken limit and tells where the usable text
 * stops; Scanner::Next then skips blanks and comments and returns one token per call. The byte
 * offset pos_ and the line and column in here_ move together through Advance, and code that steps
 * back resets both. The first error recorded stays, and from then on Next returns error tokens. If
 * cut_ holds an error, reaching the end of the text reports that error instead of a normal end.
 */
#include "scanner.h"

#include <array>
#include <cstdio>

namespace lang::detail {

namespace {

struct Keyword {
  std::string_view word;
  Tok kind;
};

// Words must be in lower case here, because Word lowers the source text before it compares. Since
// integer, write and writeln have token kinds of their own, a program cannot use them as names.
constexpr std::array<Keyword, 24> kKeywords = {{
    {"program", Tok::Program}, {"var", Tok::Var},     {"begin", Tok::Begin},
    {"end", Tok::EndWord},     {"for", Tok::For},     {"to", Tok::To},
    {"downto", Tok::Downto},   {"do", Tok::Do},       {"while", Tok::While},
    {"repeat", Tok::Repeat},   {"until", Tok::Until}, {"if", Tok::If},
    {"then", Tok::Then},       {"else", Tok::Else},   {"div", Tok::Div},
    {"mod", Tok::Mod},         {"and", Tok::And},     {"or", Tok::Or},
    {"not", Tok::Not},         {"array", Tok::Array}, {"of", Tok::Of},
    {"integer", Tok::Integer}, {"write", Tok::Write}, {"writeln", Tok::Writeln},
}};

// A Pascal word this language lacks, with the reason shown to the learner.
struct LeftOutWord {
  std::string_view word;
  // When true, Word turns the word into Tok::Unsupported at once. When false it stays an
  // identifier, so a program may still use a name such as byte or inc, and the reason can be
  // looked up through LeftOut.
  bool reserved;  // a reserved word of Pascal, never a name
  std::string_view why;
};

constexpr std::string_view kNoSubprograms = "процедуры и функции в этом языке не поддерживаются";
constexpr std::string_view kNoStrings =
    "строковых переменных в этом языке нет: строки можно только печатать в write и writeln";
constexpr std::string_view kNoBooleans =
    "логических переменных в этом языке нет: условия пишутся прямо в if, while и until";
constexpr std::string_view kNoInput =
    "ввода в этом языке нет: задайте значения присваиванием или начальными значениями в var";
constexpr std::string_view kOnlyInteger = "в этом языке есть только тип integer";
constexpr std::string_view kNoCalls =
    "стандартные процедуры и функции в этом языке не поддерживаются";

constexpr std::array<LeftOutWord, 45> kLeftOut = {{
    {"procedure", true, kNoSubprograms},
    {"function", true, kNoSubprograms},
    {"goto", true, "переходы goto в этом языке не поддерживаются"},
    {"label", true, "метки и переходы goto в этом языке не поддерживаются"},
    {"const", true,
     "константы в этом языке не поддерживаются: объявите переменную с начальным значением"},
    {"type", true, "объявления типов в этом языке не поддерживаются"},
    {"uses", true, "модули (uses) в этом языке не нужны и не поддерживаются"},
    {"case", true, "оператор case в этом языке не поддерживается: используйте if … else"},
    {"with", true, "оператор with в этом языке не поддерживается"},
    {"record", true, "записи (record) в этом языке не поддерживаются"},
    {"string", true, kNoStrings},
    {"set", true, "множества в этом языке не поддерживаются"},
    {"file", true, "файлы в этом языке не поддерживаются"},
    {"packed", true, "упакованные типы в этом языке не поддерживаются"},
    {"nil", true, "указатели в этом языке не поддерживаются"},
    {"in", true, "множества и оператор in в этом языке не поддерживаются"},
    {"xor", true, "xor в этом языке не поддерживается: используйте and, or и not"},
    {"shl", true, "сдвиги shl и shr в этом языке не поддерживаются"},
    {"shr", true, "сдвиги shl и shr в этом языке не поддерживаются"},
    {"unit", true, "модули в этом языке не поддерживаются"},
    {"object", true, "объекты в этом языке не поддерживаются"},
    {"class", true, "классы в этом языке не поддерживаются"},
    {"real", false, "вещественные числа в этом языке не поддерживаются: есть только integer"},
    {"double", false, "вещественные числа в этом языке не поддерживаются: есть только integer"},
    {"boolean", false, kNoBooleans},
    {"true", false, kNoBooleans},
    {"false", false, kNoBooleans},
    {"char", false, kNoStrings},
    {"read", false, kNoInput},
    {"readln", false, kNoInput},
    {"longint", false, kOnlyInteger},
    {"int64", false, kOnlyInteger},
    {"byte", false, kOnlyInteger},
    {"word", false, kOnlyInteger},
    {"shortint", false, kOnlyInteger},
    {"smallint", false, kOnlyInteger},
    {"cardinal", false, kOnlyInteger},
    {"break", false, "break в этом языке не поддерживается: задайте условие окончания цикла"},
    {"continue", false, "continue в этом языке не поддерживается"},
    {"exit", false, "exit в этом языке не поддерживается"},
    {"halt", false, "halt в этом языке не поддерживается"},
    {"inc", false, "inc в этом языке не поддерживается: пишите x := x + 1"},
    {"dec", false, "dec в этом языке не поддерживается: пишите x := x - 1"},
    {"abs", false, kNoCalls},
    {"random", false, kNoCalls},
}};

// The length of the UTF-8 character at pos and its code point; 0 where the bytes are not one.
int Decode(std::string_view text, std::uint32_t pos, char32_t* code) {
  // Reading past the end gives 0, which is not a continuation byte, so a character cut off by the
  // end of the text fails the check in the loop below.
  const auto byte = [&](std::uint32_t at) {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
  };
  const unsigned lead = byte(pos);
  int length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    // The variable least is the smallest code that needs this many bytes. For example D0 A1 gives
    // 0xD0 & 0x1F = 0x10, then (0x10 << 6) | 0x21 = 0x421, the letter «С», which is above 0x80 and
    // accepted.
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned next = byte(pos + static_cast<std::uint32_t>(i));
    if ((next & 0xC0) != 0x80) {
      return 0;
    }
    value = (value << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, codes past the end of Unicode and surrogate halves. E0 80 80 has the
  // right shape but gives 0, below 0x800. On failure *code is left as it was, so callers set it
  // beforehand.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
    return 0;
  }
  *code = value;
  return length;
}

std::string Hex(char32_t code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
  return buffer;
}

bool Invisible(char32_t code) {
  return code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) || code == 0xAD ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x2064) || code == 0xFEFF || (code >= 0xFFF0);
}

// ASCII letters and the underscore, whatever the locale. A Cyrillic letter is not accepted here,
// so it ends a word and is then reported by Strange.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Puts the place in front of the message, so the text passed in should not repeat it. Lines and
// columns count from 1.
Error MakeError(Position at, std::string_view what) {
  std::string message =
      "Строка " + std::to_string(at.line) + ", позиция " + std::to_string(at.column) + ": ";
  message += what;
  return Error{at, std::move(message)};
}

// Changes ASCII capitals alone; the bytes of longer UTF-8 characters pass through untouched.
std::string Lower(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}

// Looks a word up without regard to case. An empty result means the word is not in the table, and
// then *reserved is not written, so the caller must initialise it; the pointer may be null. The
// returned view refers to a constant, not to the local lowered copy.
std::string_view LeftOut(std::string_view word, bool* reserved) {
  const std::string lower = Lower(word);
  for (const LeftOutWord& entry : kLeftOut) {
    if (entry.word == lower) {
      if (reserved) {
        *reserved = entry.reserved;
      }
      return entry.why;
    }
  }
  return {};
}

// Returns the first fault and sets *stop to its byte offset, or to the text's size when there is
// none, so the bytes before *stop have passed the checks. The limit on length counts characters
// rather than bytes. The limit on lines is tested when a character is met, so a line break closing
// the last permitted line is accepted.
std::optional<Error> CheckText(std::string_view text, std::uint32_t* stop) {
  Position at{1, 1};
  int chars = 0;
  std::uint32_t pos = 0;
  *stop = static_cast<std::uint32_t>(text.size());
  while (pos < text.size()) {
    char32_t code = 0;
    const int length = Decode(text, pos, &code);
    std::optional<Error> fault;
    if (length == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[pos]));
      fault = MakeError(
          at, std::string("текст не в кодировке UTF-8: байт ") + byte + " не составляет символа");
    } else if (code == 0) {
      fault = MakeError(at, "символ с кодом 0 (U+0000): в тексте программы его быть не может");
    } else if (at.line > kMaxLines) {
      fault = MakeError(
          at, "текст длиннее " + std::to_string(kMaxLines) + " строк: сократите программу");
    } else if (chars >= kMaxChars) {
      fault = MakeError(
          at, "текст длиннее " + std::to_string(kMaxChars) + " символов: сократите программу");
    }
    if (fault) {
      *stop = pos;
      return fault;
    }
    ++chars;
    pos += static_cast<std::uint32_t>(length);
    // Here pos is already past the character, so text[pos] is the one after it. In a CR LF pair
    // the CR changes neither line nor column and the LF ends the line, so the pair counts as one
    // break. Scanner::Advance follows the same rule; keep the two in step, or positions from the
    // check and the scan will differ.
    if (code == '\n' || (code == '\r' && (pos >= text.size() || text[pos] != '\n'))) {
      ++at.line;
      at.column = 1;
    } else if (code != '\r') {
      ++at.column;
    }
  }
  return std::nullopt;
}

// Splits at LF, CR or CR LF and drops the breaks. The result has at least one line: an empty text
// gives one empty line, "a\n" gives just "a", and "a\n\n" gives "a" and an empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      lines.push_back(std::move(line));
      // A moved-from string has no promised content, so it is cleared before the next line is
      // gathered.
      line.clear();
    } else {
      line += c;
    }
  }
  // A break at the end closes the last line rather than opening one.
  if (!line.empty() || lines.empty()) {
    lines.push_back(std::move(line));
  }
  return lines;
}

Scanner::Scanner(std::string_view text) : text_(text) {}

// Steps over one byte, so pos_ must be inside the text. UTF-8 continuation bytes do not move the
// column: «С» takes two calls but one column.
void Scanner::Advance() {
  const auto byte = static_cast<unsigned char>(text_[pos_]);
  ++pos_;
  if (byte == '\n' || (byte == '\r' && Peek() != '\n')) {
    ++here_.line;
    here_.column = 1;
  } else if (byte != '\r' && (byte & 0xC0) != 0x80) {
    ++here_.column;
  }
}

// Records the error unless one is already there, so the learner sees the first cause and not its
// consequences. That is why callers that know an error is set may pass an empty message. The token
// is empty and lies at pos_.
Token Scanner::Fail(Position at, std::string_view what) {
  if (!error_) {
    error_ = MakeError(at, what);
  }
  Token token;
  token.kind = Tok::Error;
  token.at = at;
  token.begin = token.end = pos_;
  return token;
}

// For faults met by running out of text. If the text was cut short, the missing end may lie beyond
// the cut, so the error in cut_ goes in first and Fail then ignores the local message.
Token Scanner::FailAtEnd(Position at, std::string_view what) {
  if (cut_ && !error_) {
    error_ = cut_;
  }
  return Fail(at, what);
}

void Scanner::Comment(Position at, std::uint32_t body, std::uint32_t body_end) {
  if (task_seen_ || at.line != 1) {
    return;
  }
  std::string_view inside = text_.substr(body, body_end - body);
  while (!inside.empty() && (inside.front() == ' ' || inside.front() == '\t')) {
    inside.remove_prefix(1);
  }
  while (!inside.empty() && (inside.back() == ' ' || inside.back() == '\t' ||
                             inside.back() == '\r' || inside.back() == '\n')) {
    inside.remove_suffix(1);
  }
  // The length is in bytes: seven Cyrillic letters of two bytes each make 14. Another word needs
  // another number.
  if (inside.substr(0, 14) == "Задание") {
    task_ = std::string(inside);
    task_seen_ = true;
  }
}

// Returns false just for an unclosed comment, with the error already recorded. Comments do not
// nest: the first closer of the same style ends one, and a closer of the other style is plain text
// inside it.
bool Scanner::SkipBlanksAndComments() {
  while (pos_ < text_.size()) {
    const char c = Peek();
    const Position at = here_;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      Advance();
    } else if (c == '{' || (c == '(' && Peek(1) == '*')) {
      const bool brace = c == '{';
      const std::uint32_t start = pos_;
      Advance();
      if (!brace) {
        // The star of the opener is consumed before the search for the closer, so "(*)" does not
        // count as an opened and closed comment.
        Advance();
      }
      const std::uint32_t body = pos_;
      while (pos_ < text_.size() && !(brace ? Peek() == '}' : Peek() == '*' && Peek(1) == ')')) {
        Advance();
      }
      if (pos_ >= text_.size()) {
        // Goes back to the opener, so the error points at where the comment began and not at the
        // end of the text.
        pos_ = start;
        here_ = at;
        FailAtEnd(at, brace ? "комментарий не закрыт: нет «}»" : "комментарий не закрыт: нет «*)»");
        return false;
      }
      Comment(at, body, pos_);
      Advance();
      if (!brace) {
        Advance();
      }
    } else if (c == '/' && Peek(1) == '/') {
      Advance();
      Advance();
      const std::uint32_t body = pos_;
      while (pos_ < text_.size() && Peek() != '\n' && Peek() != '\r') {
        Advance();
      }
      Comment(at, body, pos_);
    } else {
      break;
    }
  }
  return true;
}

// Expects a finished string token. It leaves out the outer apostrophes and turns a doubled one
// into one: the token 'a''b' gives a'b.
std::string Scanner::StringValue(const Token& token) const {
  std::string value;
  for (std::uint32_t i = token.begin + 1; i + 1 < token.end; ++i) {
    value += text_[i];
    if (text_[i] == '\'') {
      ++i;
    }
  }
  return value;
}

Token Scanner::Word(Token token) {
  while (IsLetter(Peek()) || IsDigit(Peek())) {
    Advance();
  }
  token.end = pos_;
  token.kind = Tok::Ident;
  const std::string lower = Lower(Text(token));
  for (const Keyword& keyword : kKeywords) {
    if (keyword.word == lower) {
      token.kind = keyword.kind;
      return token;
    }
  }
  bool reserved = false;
  // Keywords have been ruled out by now. GOTO becomes Unsupported here, while Inc remains an
  // identifier.
  if (!LeftOut(lower, &reserved).empty() && reserved) {
    token.kind = Tok::Unsupported;
  }
  return token;
}

Token Scanner::NumberToken(Token token) {
  std::int64_t value = 0;
  while (IsDigit(Peek())) {
    value = value * 10 + (Peek() - '0');
    // Capping after every digit keeps a very long number from overflowing while its digits are
    // still consumed. This relies on kNumberCap * 10 + 9 fitting in 64 bits.
    if (value > kNumberCap) {
      value = kNumberCap;
    }
    Advance();
  }
  token.end = pos_;
  // A dot counts as a fraction just when a digit follows. In "1..10" a second dot follows, so the
  // number ends at 1 and the dots are left for the DotDot token.
  if ((Peek() == '.' && IsDigit(Peek(1))) ||
      ((Peek() == 'e' || Peek() == 'E') && IsDigit(Peek(1)))) {
    return Fail(token.at, "«" + std::string(Text(token)) + Peek() +
                              "…» — вещественное число: в этом языке есть только целые числа");
  }
  token.kind = Tok::Number;
  token.number = value;
  return token;
}

// Called with pos_ on a character that can start no token. It consumes nothing and always fails;
// the tests pick a message for common typing slips before falling back to the character and its
// code.
Token Scanner::Strange(Token token) {
  char32_t code = 0;
  const int length = Decode(text_, pos_, &code);
  const std::string shown(text_.substr(pos_, static_cast<std::uint32_t>(length > 0 ? length : 1)));
  if (code == 0x2013 || code == 0x2014 || code == 0x2212) {
    return Fail(token.at, "«" + shown + "» — типографское тире: минус пишется знаком «-»");
  }
  if (code == 0x201C || code == 0x201D || code == 0x201E || code == 0x2018 || code == 0x2019 ||
      code == 0xAB || code == 0xBB || code == '"') {
    return Fail(token.at,
                "«" + shown + "» — не та кавычка: строки в Паскале заключают в апострофы: 'текст'");
  }
  if (code == 0xA0) {
    return Fail(token.at, "неразрывный пробел (U+00A0): замените его обычным пробелом");
  }
  if (code >= 0x400 && code < 0x530) {
    return Fail(token.at, "«" + shown + "» — русская буква: имена пишутся латинскими буквами");
  }
  if (code == '!' && Peek(1) == '=') {
    return Fail(token.at, "«!=» — в Паскале «не равно» пишется «<>»");
  }
  if (code == '%') {
    return Fail(token.at, "«%» — в Паскале остаток от деления пишется mod");
  }
  if (Invisible(code)) {
    return Fail(token.at, "невидимый символ " + Hex(code) + ": удалите его");
  }
  return Fail(token.at, "неожиданный символ «" + shown + "» (" + Hex(code) + ")");
}

Token Scanner::Next() {
  if (error_) {
    return Fail(here_, "");
  }
  if (!SkipBlanksAndComments()) {
    return Fail(here_, "");
  }
  Token token;
  token.at = here_;
  token.begin = pos_;
  if (pos_ >= text_.size()) {
    // At a cut the end of the text is not the end of the program, so an error is returned where a
    // normal end token would mislead the caller.
    if (cut_) {
      return FailAtEnd(token.at, "");
    }
    token.end = pos_;
    return token;
  }
  const char c = Peek();
  if (IsLetter(c)) {
    return Word(token);
  }
  if (IsDigit(c)) {
    return NumberToken(token);
  }
  if (c == '\'') {
    Advance();
    for (;;) {
      if (pos_ >= text_.size() && cut_) {
        return FailAtEnd(token.at, "");
      }
      if (pos_ >= text_.size() || Peek() == '\n' || Peek() == '\r') {
        pos_ = token.begin;
        here_ = token.at;
        return Fail(token.at, "строка не закончена: нет закрывающего апострофа «'» в этой строке");
      }
      if (Peek() == '\'') {
        Advance();
        // An apostrophe followed by another is part of the string, and the Advance below steps
        // over the second. Any other character after it means the string has closed, so '' is the
        // empty string.
        if (Peek() != '\'') {
          break;
        }
      }
      Advance();
    }
    token.kind = Tok::String;
    token.end = pos_;
    return token;
  }
  Tok kind = Tok::Error;
  int length = 1;
  const char next = Peek(1);
  switch (c) {
    case '+':
      kind = Tok::Plus;
      break;
    case '-':
      kind = Tok::Minus;
      break;
    case '*':
      kind = Tok::Star;
      break;
    case '/':
      kind = Tok::Slash;
      break;
    case '(':
      kind = Tok::LParen;
      break;
    case ')':
      kind = Tok::RParen;
      break;
    case '[':
      kind = Tok::LBracket;
      break;
    case ']':
      kind = Tok::RBracket;
      break;
    case ',':
      kind = Tok::Comma;
      break;
    case ';':
      kind = Tok::Semicolon;
      break;
    case '=':
      kind = Tok::Eq;
      break;
    case '.':
      kind = next == '.' ? Tok::DotDot : Tok::Dot;
      length = next == '.' ? 2 : 1;
      break;
    case ':':
      if (next == '=') {
        kind = Tok::Assign, length = 2;
      } else {
        // Looks past spaces and tabs without consuming them, to give ": =" a message of its own.
        // In "i: integer" the search stops at the letter, and a plain colon is returned.
        std::uint32_t ahead = 1;
        while (Peek(ahead) == ' ' || Peek(ahead) == '\t') {
          ++ahead;
        }
        if (ahead > 1 && Peek(ahead) == '=') {
          return Fail(token.at, "«: =» пишется слитно: «:=»");
        }
        kind = Tok::Colon;
      }
      break;
    case '<':
      kind = next == '>' ? Tok::Ne : next == '=' ? Tok::Le : Tok::Lt;
      length = next == '>' || next == '=' ? 2 : 1;
      break;
    case '>':
      kind = next == '=' ? Tok::Ge : Tok::Gt;
      length = next == '=' ? 2 : 1;
      break;
    default:
      return Strange(token);
  }
  for (int i = 0; i < length; ++i) {
    Advance();
  }
  token.kind = kind;
  token.end = pos_;
  return token;
}

// Names a token for a message: its source text in quotes, shortened when longer than 30 bytes, or
// a fixed phrase at the end of the text.
std::string Describe(const Scanner& scanner, const Token& token) {
  if (token.kind == Tok::End) {
    return "конец текста";
  }
  std::string_view text = scanner.Text(token);
  std::string shown(text.substr(0, 30));
  if (text.size() > 30) {
    // Cut at a character's start, so the message stays UTF-8.
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) {
      shown.pop_back();
    }
    if (!shown.empty()) {
      // Removes the first byte of the last character, after the loop has removed its continuation
      // bytes. An apostrophe and 14 Cyrillic letters fill 29 bytes, so byte 30 is half a letter
      // and goes. With plain ASCII a whole character is dropped and 29 remain.
      shown.pop_back();
    }
    shown += "…";
  }
  return "«" + shown + "»";
}

}  // namespace lang::detail
