{ expect: exit 201 }
{ expect: message Ошибка в строке 10: индекс 0 вне границ массива B[1..3, 1..4] }
program column;
var
  i, j: integer;
  B: array[1..3, 1..4] of integer;
begin
  for i := 1 to 3 do
    for j := 0 to 4 do
      write(B[i, j]);
end.
