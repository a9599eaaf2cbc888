program and_guard;
var
  i, x: integer;
  A: array[1..10] of integer = (4, 8, 15, 16, 23, 42, 7, 9, 1, 3);
begin
  x := 99;
  i := 1;
  while (i <= 10) and (A[i] <> x) do
    i := i + 1;
  writeln(i);
end.
