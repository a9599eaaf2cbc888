program p;
var i: integer;
  A: array[1..3] of integer;
begin
  i := 4;
  while (i > 3) or (A[i] > 0) do i := i - 1;
  writeln(i);
end.
