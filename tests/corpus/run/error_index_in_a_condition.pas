{ expect: exit 201 }
{ expect: message Ошибка в строке 9: индекс 6 вне границ массива A[1..5] }
program cond_index;
var
  i: integer;
  A: array[1..5] of integer = (1, 2, 3, 4, 5);
begin
  i := 1;
  while A[i] > 0 do
    i := i + 1;
  writeln(i);
end.
