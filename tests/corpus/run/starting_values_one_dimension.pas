program start1;
var
  i: integer;
  A: array[1..5] of integer = (5, -3, 0, 2147483647, -2147483647);
begin
  for i := 1 to 5 do
    write(A[i], ' ');
  writeln;
  A[2] := A[2] * 2;
end.
