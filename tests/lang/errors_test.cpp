// The reader's first error: where it stands and what it says, for each kind of mistake.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lang_test_support.h"
#include "language.h"

namespace lang {
namespace {

using testing::Around;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// One row pairs a program text with the first error that reading it must give; nothing is run.
// Lines and columns count from 1, and a column counts characters, not bytes. The place is checked
// twice, as a position and as the opening words of the message, so a row quotes just enough of the
// rest to tell its mistake from others.
struct ErrorCase {
  std::string_view name;
  // Owned rather than viewed, because many rows join pieces into a temporary string and a view of
  // that would dangle. The two views in this struct refer to string literals, which outlive the
  // tests.
  std::string text;
  int line = 0;
  int column = 0;
  std::string_view says;  // a part of the message after its place
};

std::string Whole(std::string_view text) {
  return std::string(text);
}

// Gives an empty text when times is zero or less.
std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

// Scalars(2) gives "var v0, v1: integer;" and an empty body. The names fix the column expected by
// ScalarsOverLimit: v0 stands at column 5, each name up to v10 is 4 further on (v10 at 45), and
// from there the step is 5, so v16, the seventeenth name, stands at 75.
std::string Scalars(int count) {
  std::string text = "var ";
  for (int i = 0; i < count; ++i) {
    // The separator precedes every name but the first, so no comma is left before the colon.
    // Without the brackets the number would join only the "v" branch, and every name after the
    // first would lose it.
    text += (i ? ", v" : "v") + std::to_string(i);
  }
  return text + ": integer;\nbegin end.";
}

// The texts given to Around() rely on what it declares: x as a number, A with one index and B with
// two, but no k. A wrong number of indexes is reported at the array name, yet a third bracket at
// that bracket: in B[1][2][3] it is column 13. Names match without regard to case, and the message
// for a second declaration quotes the spelling of the first.
const ErrorCase kNames[] = {
    {"UndeclaredName", Whole("begin\n  total := 1\nend."), 2, 3,
     "имя «total» не объявлено: объявите его в разделе var"},
    {"UndeclaredNameInCondition", Around("if k > 0 then x := 1;"), 3, 4, "имя «k» не объявлено"},
    {"NameDeclaredTwice", Whole("var x: integer;\n  x: integer;\nbegin end."), 2, 3,
     "имя «x» уже объявлено в строке 1"},
    {"NameDeclaredTwiceInOtherCase",
     Whole("var a: integer; A: array[1..2] of integer;\nbegin end."), 1, 17,
     "уже объявлено в строке 1 как «a»: большие и малые буквы в именах не различаются"},
    {"ArrayUsedAsNumber", Around("x := A + 1;"), 3, 6,
     "«A» — массив: укажите индекс, например A[i]"},
    {"TwoDimensionalArrayUsedAsNumber", Around("x := B;"), 3, 6, "например B[i, j]"},
    {"ArrayAssignedWhole", Around("A := 1;"), 3, 1, "«A» — массив: присваивают его элементу"},
    {"NumberUsedAsArray", Around("x[1] := 0;"), 3, 1, "«x» — не массив"},
    {"TwoIndexesForOneDimension", Around("A[1, 2] := 0;"), 3, 1, "у массива A один индекс"},
    {"OneIndexForTwoDimensions", Around("x := B[1];"), 3, 6, "у массива B два индекса"},
    {"ThreeIndexes", Around("x := B[1][2][3];"), 3, 13, "не больше двух индексов"},
};

// Pascal precedence explains several places. In "x > 0 and y > 0" the "and" binds first and gets
// the numbers 0 and y, so the error stands at "and", column 10, and not at a comparison. Likewise
// "not x > 0" applies "not" to x alone. In "1 < x < 5" it is the second "<", column 10, that is
// refused.
const ErrorCase kTypes[] = {
    {"NumberAfterIf", Around("if x then y := 1;"), 3, 4, "после if нужно условие"},
    {"ElementAfterWhile", Around("while A[i] do i := i + 1;"), 3, 7, "после while нужно условие"},
    {"NumberAfterUntil", Around("repeat i := i + 1 until i;"), 3, 25, "после until нужно условие"},
    {"ConditionAssigned", Around("x := y > 0;"), 3, 6,
     "справа от «:=» нужно число, а здесь условие"},
    {"ConditionWritten", Around("write(x = 5);"), 3, 7, "write печатает числа и строки"},
    {"ConditionAsIndex", Around("x := A[x > 0];"), 3, 8, "индекс — число, а здесь условие"},
    {"ConditionAsForStart", Around("for i := x > 0 to 5 do ;"), 3, 10, "начало цикла for — число"},
    {"ConditionInSum", Around("x := (x > 0) + 1;"), 3, 14, "«+» применяется к числам"},
    {"ConditionsCompared", Around("if (x > 0) = (y > 0) then ;"), 3, 4,
     "сравнение применяется к числам"},
    {"AndBetweenUnbracketedComparisons", Around("if x > 0 and y > 0 then ;"), 3, 10,
     "«and» соединяет условия, а здесь число: заключите сравнения в скобки: (a > 0) and (b > 0)"},
    {"OrOnNumbers", Around("x := x or y;"), 3, 8, "«or» соединяет условия"},
    {"NotOnNumber", Around("if not x > 0 then ;"), 3, 4, "«not» применяется к условию"},
    {"ComparisonsInChain", Around("if 1 < x < 5 then ;"), 3, 10, "сравнения не пишут цепочкой"},
    {"StringAssigned", Around("x := 'abc';"), 3, 6, "строки можно только печатать"},
    {"StringAddedInWrite", Around("write('a' + 'b');"), 3, 11, "строки можно только печатать"},
    {"SlashForDivision", Around("x := x / 2;"), 3, 8,
     "«/» — деление с дробью: целые числа делят div"},
};

// A constant result out of range is reported where its expression starts, but a zero divisor at
// the div or mod. A literal must fit by itself: 3000000000 div 2 is refused although 1500000000
// would fit. Intermediate results may be wider than integer: 2147483647 * 2147483647 is
// 4611686014132420609, which still fits in 64 bits, and only the multiplication by 4 overflows, so
// that row expects the second "*", column 31.
const ErrorCase kConstants[] = {
    {"LiteralTooBig", Around("x := 3000000000;"), 3, 6,
     "число 3000000000 слишком велико для integer"},
    {"LiteralTooBigEvenWhenHalved", Around("x := 3000000000 div 2;"), 3, 6, "слишком велико"},
    {"LiteralTooBigInBound", Whole("var A: array[1..2147483648] of integer;\nbegin end."), 1, 17,
     "слишком велико"},
    {"ConstantSumPastInteger", Around("x := 2147483647 + 1;"), 3, 6,
     "значение 2147483648 не помещается в integer"},
    {"ConstantDifferenceBelowInteger", Around("x := -2147483647 - 2;"), 3, 6,
     "значение -2147483649 не помещается в integer"},
    {"ConstantForEndPastInteger", Around("for i := 1 to 2147483647 + 1 do ;"), 3, 15,
     "значение 2147483648"},
    {"ConstantWidthPastInteger", Around("write(1:2147483647 + 1);"), 3, 9, "значение 2147483648"},
    {"DivisionByConstantZero", Around("x := x div 0;"), 3, 8, "деление на ноль"},
    {"ModByConstantZeroExpression", Around("x := x + 5 mod (3 - 3);"), 3, 12, "деление на ноль"},
    {"ConstantIndexPastBounds", Around("A[10] := 1;"), 3, 3,
     "индекс 10 вне границ массива A[0..9]"},
    {"ConstantIndexExpressionBelowBounds", Around("x := A[(3 - 13) + 1];"), 3, 8,
     "индекс -9 вне границ массива A[0..9]"},
    {"ConstantSecondIndexPastBounds", Around("x := B[1, 4];"), 3, 11,
     "индекс 4 вне границ массива B[1..3, 1..3]"},
    {"ConstantBeyondInt64", Around("write(2147483647 * 2147483647 * 4);"), 3, 31,
     "переполнение при вычислении константы"},
};

const ErrorCase kLoops[] = {
    {"CounterAssignedInBody", Around("for i := 1 to 3 do i := 2;"), 3, 20,
     "нельзя менять счётчик цикла «i» внутри этого цикла for"},
    {"CounterAssignedDeepInBody",
     Around("for i := 1 to 3 do\nbegin\n  while x < 2 do\n    if x = 0 then I := 5\nend;"), 6, 19,
     "нельзя менять счётчик цикла «I»"},
    {"CounterOfNestedLoopIsOuterCounter", Around("for i := 1 to 3 do for i := 1 to 2 do ;"), 3, 24,
     "«i» уже счётчик внешнего цикла for"},
    {"CounterIsElement", Around("for A[1] := 1 to 3 do ;"), 3, 5,
     "счётчиком цикла for может быть только переменная integer"},
    {"CounterIsArray", Around("for A := 1 to 3 do ;"), 3, 5, "счётчиком цикла for"},
    {"EqualsForAssignInFor", Around("for i = 1 to 3 do ;"), 3, 7, "ожидалось «:=», найдено «=»"},
    {"UntilForTo", Around("for i := 1 until 3 do ;"), 3, 12, "ожидалось to или downto"},
    {"MissingDo", Around("while x < 3 x := x + 1;"), 3, 13, "ожидалось do"},
    {"UntilWithoutRepeat", Around("x := 1;\nuntil x > 0;"), 4, 1, "until без repeat"},
};

const ErrorCase kCharacters[] = {
    {"EnDashForMinus", Around("x := 5 – 3;"), 3, 8,
     "«–» — типографское тире: минус пишется знаком «-»"},
    {"EmDashForMinus", Around("x := —3;"), 3, 6, "«—» — типографское тире"},
    {"CurlyDoubleQuotes", Around("write(“a”);"), 3, 7,
     "«“» — не та кавычка: строки в Паскале заключают в апострофы"},
    {"LowDoubleQuote", Around("write(„a“);"), 3, 7, "«„» — не та кавычка"},
    {"CurlySingleQuote", Around("write(‘a’);"), 3, 7, "«‘» — не та кавычка"},
    {"Guillemets", Around("write(«a»);"), 3, 7, "««» — не та кавычка"},
    {"StraightDoubleQuote", Around("write(\"a\");"), 3, 7, "не та кавычка"},
    {"ColonBlankEquals", Around("x : = 1;"), 3, 3, "«: =» пишется слитно: «:=»"},
    {"EqualsForAssign", Around("x = 1;"), 3, 3, "ожидалось «:=», найдено «=»"},
    {"NonBreakingSpace",
     Around("x :=\xC2\xA0"
            "1;"),
     3, 5, "неразрывный пробел (U+00A0)"},
    {"ZeroWidthSpace",
     Around("x := \xE2\x80\x8B"
            "1;"),
     3, 6, "невидимый символ U+200B"},
    {"ControlCharacter",
     Around("x := \x07"
            "1;"),
     3, 6, "невидимый символ U+0007"},
    {"OtherCharacterShownWithCode", Around("x := @y;"), 3, 6, "неожиданный символ «@» (U+0040)"},
    {"CyrillicLetterInName", Around("x := у;"), 3, 6,
     "«у» — русская буква: имена пишутся латинскими"},
    {"NotEqualsAsInC", Around("if x != 1 then ;"), 3, 6, "«не равно» пишется «<>»"},
    {"PercentForMod", Around("x := x % 2;"), 3, 8, "остаток от деления пишется mod"},
    {"RealNumber", Around("x := 1.5;"), 3, 6, "вещественное число"},
    {"ColumnCountsCharactersNotBytes", Around("write('ёж'); x := ?;"), 3, 19, "«?»"},
    {"TabCountsAsOneColumn", Around("\tx := ?;"), 3, 7, "«?»"},
    {"InvalidUtf8", Whole("begin\n  write('\xFF');\nend."), 2, 10,
     "не в кодировке UTF-8: байт 0xFF"},
    {"TruncatedUtf8", Whole("begin end. \xD0"), 1, 12, "байт 0xD0"},
    {"OverlongUtf8", Whole("begin\xC0\xAF end."), 1, 6, "не в кодировке UTF-8"},
    {"NulByte", Whole(std::string("begin\n  x", 9) + std::string(1, '\0') + " end."), 2, 4,
     "символ с кодом 0"},
};

// Familiar Pascal that this language omits must be named as such, and not reported as an
// undeclared name or a general syntax error. This holds for ordinary identifiers too, such as inc,
// true and abs. Such a name can still be declared by the program, as VariableNamedAfterLeftOutName
// shows with word.
const ErrorCase kLeftOut[] = {
    {"Procedure", Whole("procedure p;\nbegin end;\nbegin end."), 1, 1,
     "«procedure» — процедуры и функции"},
    {"Function", Whole("function f: integer;\nbegin end;\nbegin end."), 1, 1,
     "процедуры и функции"},
    {"RealType", Whole("var x: real;\nbegin end."), 1, 8, "«real» — вещественные числа"},
    {"BooleanType", Whole("var b: boolean;\nbegin end."), 1, 8,
     "логических переменных в этом языке нет"},
    {"StringType", Whole("var s: string;\nbegin end."), 1, 8,
     "строковых переменных в этом языке нет"},
    {"CharType", Whole("var c: char;\nbegin end."), 1, 8, "строковых переменных"},
    {"ArrayOfReal", Whole("var A: array[1..3] of real;\nbegin end."), 1, 23, "вещественные числа"},
    {"ArrayOfArray", Whole("var A: array[1..3] of array[1..3] of integer;\nbegin end."), 1, 23,
     "пишите array[1..3, 1..3] of integer"},
    {"ThreeDimensions", Whole("var A: array[1..3, 1..3, 1..3] of integer;\nbegin end."), 1, 26,
     "больше чем с двумя индексами"},
    {"Readln", Around("readln(x);"), 3, 1, "«readln» — ввода в этом языке нет"},
    {"Read", Around("read(x);"), 3, 1, "«read» — ввода"},
    {"Goto", Around("goto 1;"), 3, 1, "«goto» — переходы goto"},
    {"Label", Whole("label 1;\nbegin end."), 1, 1, "«label» — метки"},
    {"Const", Whole("const n = 5;\nbegin end."), 1, 1,
     "«const» — константы в этом языке не поддерживаются"},
    {"Type", Whole("type t = integer;\nbegin end."), 1, 1, "объявления типов"},
    {"Uses", Whole("uses crt;\nbegin end."), 1, 1, "модули (uses)"},
    {"Case", Around("case x of 1: y := 1 end;"), 3, 1, "оператор case"},
    {"With", Around("with x do ;"), 3, 1, "оператор with"},
    {"Record", Whole("var r: record a: integer end;\nbegin end."), 1, 8, "записи (record)"},
    {"Inc", Around("inc(x);"), 3, 1, "пишите x := x + 1"},
    {"Break", Around("while x < 3 do break;"), 3, 16, "«break»"},
    {"TrueAsValue", Around("if true then ;"), 3, 4, "«true» — логических переменных"},
    {"StandardFunction", Around("x := abs(y);"), 3, 6, "«abs» — стандартные"},
};

const ErrorCase kShape[] = {
    {"BareFragmentStartingWithFor", Whole("for i := 1 to 10 do\n  A[i] := 0;"), 1, 1,
     "это фрагмент программы: заключите операторы в begin … end. и объявите переменные"},
    {"BareFragmentStartingWithAssignment", Whole("A[i] := 0;"), 1, 1, "это фрагмент программы"},
    {"BareFragmentAfterHeader", Whole("program p;\nx := 1;"), 2, 1, "это фрагмент программы"},
    {"MissingBeginAfterVar", Whole("var x: integer;\nx := 1;\nend."), 2, 1, "не хватает begin"},
    {"MissingEnd", Whole("begin\n  writeln(1);\n"), 3, 1, "ожидалось end, найден конец текста"},
    {"MissingDotAfterEnd", Whole("begin\nend"), 2, 4, "после последнего end нужна точка: «end.»"},
    {"SemicolonAfterLastEnd", Whole("begin\nend;"), 2, 4, "нужна точка"},
    {"EmptyText", Whole(""), 1, 1, "текст пуст"},
    {"OnlyComments", Whole("{ nothing }\n// here"), 2, 8, "текст пуст"},
    {"MissingSemicolonBetweenStatements", Around("x := 1\ny := 2;"), 4, 1,
     "ожидалась «;» между операторами, найдено «y»"},
    {"SemicolonBeforeElse", Around("if x > 0 then y := 1; else y := 2;"), 3, 23,
     "«;» перед else не ставится"},
    {"StartingValueForSeveralNames", Whole("var a, b: integer = 0;\nbegin end."), 1, 19,
     "начальное значение можно задать только одной переменной"},
    {"TooFewStartingValues", Whole("var A: array[1..3] of integer = (1, 2);\nbegin end."), 1, 38,
     "для A[1..3] нужно 3 начальных значения, найдено 2"},
    {"TooManyStartingValues", Whole("var A: array[0..2] of integer = (1, 2, 3, 4, 5);\nbegin end."),
     1, 43, "для A[0..2] нужно 3 начальных значения, найдено 5"},
    {"TooFewValuesInRow",
     Whole("var B: array[1..2, 1..3] of integer = ((1, 2, 3), (4, 5));\nbegin end."), 1, 56,
     "для B[1..2, 1..3] в строке 2 нужно 3 начальных значения, найдено 2"},
    {"TooFewRows", Whole("var B: array[1..2, 1..2] of integer = ((1, 2));\nbegin end."), 1, 46,
     "нужно 2 строки начальных значений, найдено 1"},
    {"TooManyRows", Whole("var B: array[1..1, 1..2] of integer = ((1, 2), (3, 4));\nbegin end."), 1,
     48, "лишняя"},
    {"StartingValueNotALiteral", Whole("var a: integer = b;\nbegin end."), 1, 18,
     "ожидалось целое число"},
    {"BoundsReversed", Whole("var A: array[3..1] of integer;\nbegin end."), 1, 14,
     "нижняя граница 3 больше верхней 1"},
    {"StartingValuesOfReversedBounds",
     Whole("var A: array[5..2] of integer = (0, 5, 0);\nbegin end."), 1, 14,
     "нижняя граница 5 больше верхней 2"},
    {"BoundNotALiteral", Whole("var A: array[1..n] of integer;\nbegin end."), 1, 17,
     "ожидалось целое число, найдено «n»"},
    {"UnterminatedBraceComment", Whole("begin { note\nend."), 1, 7,
     "комментарий не закрыт: нет «}»"},
    {"UnterminatedStarComment", Whole("begin (* note\nend."), 1, 7, "нет «*)»"},
    {"UnterminatedString", Around("write('abc);"), 3, 7, "строка не закончена"},
    {"CheckErrorBeforeLaterSyntaxError", Around("x := q;\ny := ;"), 3, 6, "имя «q» не объявлено"},
    {"SyntaxErrorBeforeLaterCheckError", Around("x := ;\ny := q;"), 3, 6, "ожидалось число"},
};

const ErrorCase kLimits[] = {
    {"TextOverCharacterLimit",
     Whole("begin\n" + Repeated("{" + std::string(98, ' ') + "}", 200) + "\nend."), 2, 19995,
     "текст длиннее 20000 символов"},
    {"TextOverLineLimit", Whole("begin\n" + Repeated("\n", 300) + "end."), 301, 1,
     "текст длиннее 300 строк"},
    {"ScalarsOverLimit", Whole(Scalars(17)), 1, 75, "переменных integer больше 16"},
    {"ArraysOverLimit", Whole("var A, B, C, D, E: array[1..2] of integer;\nbegin end."), 1, 17,
     "массивов больше 4"},
    {"OneDimensionOverElementLimit", Whole("var A: array[0..100] of integer;\nbegin end."), 1, 14,
     "в массиве A 101 элементов, а можно не больше 100"},
    {"RowsOverSideLimit", Whole("var B: array[1..11, 1..10] of integer;\nbegin end."), 1, 14,
     "массив B 11 × 10, а можно не больше 10 × 10"},
    {"ColumnsOverSideLimit", Whole("var B: array[1..10, 0..10] of integer;\nbegin end."), 1, 21,
     "массив B 10 × 11"},
    {"HugeBoundsAreRefusedByTheirSize",
     Whole("var A: array[-2147483648..2147483647] of integer = (1);\nbegin end."), 1, 14,
     "в массиве A 4294967296 элементов"},
    {"ParenthesesDeeperThanLimit",
     Around("x := " + Repeated("(", 70) + "1" + Repeated(")", 70) + ";"), 3, 70,
     "вложенность глубже 64 уровней"},
    {"StatementsDeeperThanLimit", Around(Repeated("begin ", 70) + Repeated("end ", 70)), 3, 385,
     "вложенность глубже 64"},
    {"MinusSignsDeeperThanLimit", Around("x := " + Repeated("-", 100) + "1;"), 3, 70,
     "вложенность глубже 64"},
    {"NotsDeeperThanLimit", Around("if " + Repeated("not ", 100) + "(x > 0) then ;"), 3, 260,
     "вложенность глубже 64"},
    {"UnclosedParenthesesByTheThousand", Around("x := " + Repeated("(", 100000)), 3, 70,
     "вложенность глубже 64"},
};

// Adds nothing but the row type, so that one test body serves all the tables of errors.
class ErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTest, IsTheFirstErrorWithItsPlace) {
  const ErrorCase& row = GetParam();
  const Reading reading = Read(row.text);
  // Stops the test here if there is no error, since the lines below dereference it.
  ASSERT_TRUE(reading.error) << "no error in " << row.text;
  // An error and a program exclude each other: a faulty text must not yield a partly read program.
  EXPECT_FALSE(reading.program);
  EXPECT_EQ(reading.error->at, (Position{row.line, row.column})) << reading.error->message;
  const std::string place =
      "Строка " + std::to_string(row.line) + ", позиция " + std::to_string(row.column) + ": ";
  EXPECT_THAT(reading.error->message, StartsWith(place)) << reading.error->message;
  EXPECT_THAT(reading.error->message, HasSubstr(std::string(row.says))) << reading.error->message;
}

// A new table needs its own instantiation, or its rows are never run. The prefix tells the tables
// apart in test names and filters. Names within one table must be unique and made of characters
// that googletest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Names, ErrorTest, ::testing::ValuesIn(kNames), testing::RowName());
INSTANTIATE_TEST_SUITE_P(Types, ErrorTest, ::testing::ValuesIn(kTypes), testing::RowName());
INSTANTIATE_TEST_SUITE_P(Constants, ErrorTest, ::testing::ValuesIn(kConstants), testing::RowName());
INSTANTIATE_TEST_SUITE_P(Loops, ErrorTest, ::testing::ValuesIn(kLoops), testing::RowName());
INSTANTIATE_TEST_SUITE_P(Characters, ErrorTest, ::testing::ValuesIn(kCharacters),
                         testing::RowName());
INSTANTIATE_TEST_SUITE_P(LeftOut, ErrorTest, ::testing::ValuesIn(kLeftOut), testing::RowName());
INSTANTIATE_TEST_SUITE_P(Shape, ErrorTest, ::testing::ValuesIn(kShape), testing::RowName());
INSTANTIATE_TEST_SUITE_P(Limits, ErrorTest, ::testing::ValuesIn(kLimits), testing::RowName());

// What stays within the limits is read.
struct FineCase {
  std::string_view name;
  std::string text;
};

const FineCase kFine[] = {
    {"SixteenScalars", Whole(Scalars(16))},
    {"FourArraysOfHundredAndTenByTen",
     Whole("var A, B: array[1..100] of integer; C, D: array[0..9, -9..0] of integer;\nbegin end.")},
    {"LeastIntegerLiteral", Around("x := -2147483648;")},
    {"LeastIntegerBound", Whole("var A: array[-2147483648..-2147483600] of integer;\nbegin end.")},
    {"ParenthesesAtDepthSixty",
     Around("x := " + Repeated("(", 60) + "1" + Repeated(")", 60) + ";")},
    {"ThousandsOfTermsStayFlat", Around("x := " + Repeated("1 + x - ", 2000) + "1;")},
    {"ThousandsOfConditionsStayFlat",
     Around("if " + Repeated("(x = 1) or ", 1500) + "(x = 2) then ;")},
    {"LineLimitWithTrailingBreak", Whole("begin\n" + Repeated("\n", 298) + "end.\n")},
    {"ByteOrderMarkAtStart", Whole("\xEF\xBB\xBF"
                                   "begin end.")},
    {"CommentsOfEveryKind", Whole("{ a } (* b *) // c\nbegin { d\n } (* e *) end.")},
    {"KeywordsInAnyCase", Whole("VAR X: INTEGER;\nBEGIN FOR X := 1 TO 2 DO WRITELN(X) END.")},
    {"SemicolonBeforeEndAndEmptyStatements", Around("; ; x := 1; ;")},
    {"IfWithEmptyThen", Around("if x > 0 then else x := 1;")},
    {"TypographicCharactersInStringsAndComments", Around("write('“–—” ж'); { «–» }")},
    {"VariableNamedAfterLeftOutName", Whole("var word: integer;\nbegin word := 1 end.")},
};

class FineTest : public ::testing::TestWithParam<FineCase> {};

// Being read is not enough: the program is also run, so a text that is accepted but then fails at
// run time is caught as well.
TEST_P(FineTest, IsRead) {
  const Reading reading = Read(GetParam().text);
  // The message is evaluated only when the check fails, that is, when there is an error to
  // dereference.
  EXPECT_FALSE(reading.error) << reading.error->message;
  // Must stop the test, because the run below dereferences the program.
  ASSERT_TRUE(reading.program);
  // The qualifier is needed: inside a test body a bare Run would find the member of testing::Test
  // before the function of this namespace.
  const Trace trace = lang::Run(*reading.program);
  // Only a runtime error fails the row; any other ending is accepted.
  EXPECT_NE(trace.ending, Ending::RuntimeError) << trace.message;
}

INSTANTIATE_TEST_SUITE_P(WithinLimits, FineTest, ::testing::ValuesIn(kFine), testing::RowName());

}  // namespace
}  // namespace lang
