program one_pass;
var
  i, j, s: integer;
begin
  for i := 4 to 4 do
    s := s + i;
  for j := -2 downto -2 do
    s := s + j;
  writeln(i, ' ', j, ' ', s);
end.
