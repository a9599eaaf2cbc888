program bubble;
var
  i, j, t, k: integer;
  A: array[1..10] of integer = (9, -3, 7, 7, 0, 12, -8, 5, 1, 2);
begin
  for i := 1 to 9 do
    for j := 1 to 10 - i do
      if A[j] > A[j + 1] then
      begin
        t := A[j];
        A[j] := A[j + 1];
        A[j + 1] := t;
        k := k + 1
      end;
  for i := 1 to 10 do
    write(A[i]:4);
  writeln;
  writeln('swaps: ', k);
end.
