program or_guard;
var
  i, k: integer;
  A: array[0..4] of integer = (0, 5, 0, 7, 0);
begin
  for i := 0 to 5 do
    if (i > 4) or (A[i] = 0) then
      k := k + 1;
  writeln(k);
end.
