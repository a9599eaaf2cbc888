program start2;
var
  i, j: integer;
  B: array[1..2, 1..3] of integer = ((1, 2, 3), (4, 5, 6));
begin
  for i := 1 to 2 do
  begin
    for j := 1 to 3 do
      write(B[i, j]:3);
    writeln
  end;
  B[2, 1] := B[1, 3] * 10;
end.
