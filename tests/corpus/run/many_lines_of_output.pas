program many_lines;
var
  i, j: integer;
begin
  for i := 1 to 40 do
  begin
    for j := 1 to i mod 7 do
      write('*');
    writeln(i:4)
  end;
end.
