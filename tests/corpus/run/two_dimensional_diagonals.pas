program diagonals;
var
  i, j: integer;
  B: array[1..6, 1..6] of integer;
begin
  for i := 1 to 6 do
    for j := 1 to 6 do
      if i = j then
        B[i, j] := 1
      else if i + j = 7 then
        B[i, j] := 2
      else if i > j then
        B[i, j] := i - j;
  for i := 1 to 6 do
  begin
    for j := 1 to 6 do
      write(B[i, j]:2);
    writeln
  end;
end.
