{ expect: exit 201 }
{ expect: message Ошибка в строке 9: индекс 4 вне границ массива A[1..3] }
program partial;
var
  i: integer;
  A: array[1..3] of integer = (10, 20, 30);
begin
  for i := 1 to 4 do
    write(A[i]:4);
  writeln;
end.
