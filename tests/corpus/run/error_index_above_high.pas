{ expect: exit 201 }
{ expect: message Ошибка в строке 10: индекс 11 вне границ массива A[1..10] }
program above;
var
  i: integer;
  A: array[1..10] of integer;
begin
  for i := 1 to 11 do
  begin
    A[i] := i;
    write(i:3)
  end;
  writeln('never');
end.
