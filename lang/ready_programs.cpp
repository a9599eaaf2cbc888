#include "ready_programs.h"

#include <array>

namespace lang {

namespace {

// Each text starts with the task as the exam puts it and prints its answer, so a learner can
// guess first and check by the run. Arrays of ten or so fit the memory rows of every screen.
constexpr std::array<ReadyProgram, 12> kReady = {{
    {"Сдвиг влево", R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program shift_left;
var
  i: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := i * i;
  for i := 1 to 9 do
    A[i] := A[i + 1];
  for i := 1 to 10 do
    write(A[i]:4);
  writeln;
end.
)"},
    {"Сдвиг вправо", R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program shift_right;
var
  i: integer;
  A: array[0..9] of integer;
begin
  for i := 0 to 9 do
    A[i] := 10 - i;
  for i := 9 downto 1 do
    A[i] := A[i - 1];
  for i := 0 to 9 do
    write(A[i]:3);
  writeln;
end.
)"},
    {"Сдвиг вправо от начала",
     R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program shift_from_start;
var
  i: integer;
  A: array[0..9] of integer;
begin
  for i := 0 to 9 do
    A[i] := 3 * i;
  for i := 1 to 9 do
    A[i] := A[i - 1];
  for i := 0 to 9 do
    write(A[i]:3);
  writeln;
end.
)"},
    {"Переворот массива",
     R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program mirror;
var
  i, t: integer;
  A: array[1..10] of integer = (3, 8, 1, 9, 4, 7, 2, 6, 5, 10);
begin
  for i := 1 to 5 do
  begin
    t := A[i];
    A[i] := A[11 - i];
    A[11 - i] := t
  end;
  for i := 1 to 10 do
    write(A[i]:3);
  writeln;
end.
)"},
    {"Обмен соседей парами",
     R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program swap_pairs;
var
  i, t: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 10 do
    A[i] := 2 * i + 1;
  for i := 1 to 5 do
  begin
    t := A[2 * i - 1];
    A[2 * i - 1] := A[2 * i];
    A[2 * i] := t
  end;
  for i := 1 to 10 do
    write(A[i]:3);
  writeln;
end.
)"},
    {"Обмен, которого нет",
     R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program false_swap;
var
  i, t: integer;
  A: array[1..10] of integer = (4, 9, 2, 7, 5, 1, 8, 3, 6, 0);
begin
  for i := 1 to 5 do
  begin
    t := A[i];
    A[i] := A[11 - i];
    A[11 - i] := A[i]
  end;
  for i := 1 to 10 do
    write(A[i]:3);
  writeln;
  writeln('t = ', t);
end.
)"},
    {"Циклический сдвиг",
     R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program cyclic_shift;
var
  i, t: integer;
  A: array[1..10] of integer = (1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
begin
  t := A[10];
  for i := 10 downto 2 do
    A[i] := A[i - 1];
  A[1] := t;
  for i := 1 to 10 do
    write(A[i]:3);
  writeln;
end.
)"},
    {"Проход пузырька",
     R"({ Задание: Чему будет равно значение k и элементы массива A после выполнения фрагмента? }
program bubble_pass;
var
  i, t, k: integer;
  A: array[1..10] of integer = (6, 2, 9, 4, 4, 1, 8, 3, 7, 5);
begin
  k := 0;
  for i := 1 to 9 do
    if A[i] > A[i + 1] then
    begin
      t := A[i];
      A[i] := A[i + 1];
      A[i + 1] := t;
      k := k + 1
    end;
  for i := 1 to 10 do
    write(A[i]:3);
  writeln;
  writeln('Обменов: ', k);
end.
)"},
    {"Максимум и его место",
     R"({ Задание: Какие значения m и k будут напечатаны после выполнения фрагмента? }
program maximum;
var
  i, m, k: integer;
  A: array[1..10] of integer = (14, 3, 27, 8, 27, -5, 19, 0, 22, 11);
begin
  m := A[1];
  k := 1;
  for i := 2 to 10 do
    if A[i] > m then
    begin
      m := A[i];
      k := i
    end;
  writeln('m = ', m, ', k = ', k);
end.
)"},
    {"Вставка в упорядоченную часть",
     R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program insertion_step;
var
  i, x: integer;
  A: array[1..10] of integer = (2, 5, 8, 11, 14, 17, 20, 23, 26, 12);
begin
  x := A[10];
  i := 9;
  while (i >= 1) and (A[i] > x) do
  begin
    A[i + 1] := A[i];
    i := i - 1
  end;
  A[i + 1] := x;
  for i := 1 to 10 do
    write(A[i]:3);
  writeln;
end.
)"},
    {"Таблица умножения без диагонали",
     R"({ Задание: Чему будут равны элементы массива B после выполнения фрагмента? }
program table;
var
  i, j: integer;
  B: array[1..5, 1..5] of integer;
begin
  for i := 1 to 5 do
    for j := 1 to 5 do
      if i = j then
        B[i, j] := 0
      else
        B[i, j] := i * j;
  for i := 1 to 5 do
  begin
    for j := 1 to 5 do
      write(B[i, j]:4);
    writeln
  end;
end.
)"},
    {"Заполнение и сдвиг",
     R"({ Задание: Чему будут равны элементы массива A после выполнения фрагмента? }
program fill_and_shift;
var
  i: integer;
  A: array[0..10] of integer;
begin
  for i := 0 to 10 do
    A[i] := i - 1;
  for i := 0 to 10 do
    write(A[i]:3);
  writeln;
  for i := 10 downto 1 do
    A[i - 1] := A[i];
  for i := 0 to 10 do
    write(A[i]:3);
  writeln;
end.
)"},
}};

}  // namespace

// The programs look alike, but their loop directions and bounds are the task itself, so keep them
// when editing. In shift_from_start A[i] is 3 * i, and copying A[i - 1] upwards from i = 1 carries
// A[0] = 0 through the array, so it prints ten zeros. In shift_right the loop runs down from 9, so
// a value is read before it is overwritten, and the output is 10 10 9 8 7 6 5 4 3 2. In
// fill_and_shift A[10] = 9 is carried downwards, and the second row is eleven nines.
std::span<const ReadyProgram> ReadyPrograms() {
  // The array converts to a span over its entries without a copy. The table and the string
  // literals its views point to have static storage, so a caller may keep the span, a title or a
  // text for the whole run. The declared size has to follow the entries: one entry too many does
  // not compile, while one too few leaves a last element with an empty title and text.
  return kReady;
}

}  // namespace lang
