program several;
var
  i: integer;
  A, B: array[1..5] of integer;
begin
  for i := 1 to 5 do
  begin
    A[i] := i;
    B[6 - i] := A[i] * 10
  end;
  for i := 1 to 5 do
    write(A[i], ':', B[i], ' ');
  writeln;
end.
