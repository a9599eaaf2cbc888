{ expect: exit 201 }
{ expect: message Ошибка в строке 10: индекс 4 вне границ массива B[1..3, 1..4] }
program row;
var
  i, j: integer;
  B: array[1..3, 1..4] of integer;
begin
  for i := 1 to 4 do
    for j := 1 to 4 do
      B[i, j] := i + j;
end.
