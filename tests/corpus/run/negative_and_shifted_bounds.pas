program shifted;
var
  i, j: integer;
  A: array[-5..5] of integer;
  B: array[0..2, -1..1] of integer;
begin
  for i := -5 to 5 do
    A[i] := i * i;
  for i := 0 to 2 do
    for j := -1 to 1 do
      B[i, j] := i * 10 + j;
  writeln(A[-5], ' ', A[0], ' ', B[0, -1], ' ', B[2, 1]);
end.
