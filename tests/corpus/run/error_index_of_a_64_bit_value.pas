{ expect: exit 201 }
{ expect: message Ошибка в строке 11: индекс 6000000000 вне границ массива A[1..10] }
program wide_index;
var
  s: integer;
  A: array[1..10] of integer;
begin
  s := 2000000000;
  A[s + s - s - 1999999995] := 7;
  writeln(A[5]);
  A[s * 3] := 1;
end.
