{ expect: exit 201 }
{ expect: message Ошибка в строке 10: значение 2500000000 не помещается в integer }
program store_element;
var
  i: integer;
  A: array[1..5] of integer;
begin
  A[1] := 1;
  for i := 2 to 5 do
    A[i] := A[i - 1] * 50000;
end.
