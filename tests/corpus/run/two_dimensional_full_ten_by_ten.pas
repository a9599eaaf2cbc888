program full;
var
  i, j, s: integer;
  B: array[0..9, 0..9] of integer;
begin
  for i := 0 to 9 do
    for j := 0 to 9 do
      B[i, j] := (i + 1) * (j + 1) mod 7;
  for j := 0 to 9 do
    for i := 0 to 9 do
      s := s + B[i, j] * (i - j);
  writeln(s);
end.
