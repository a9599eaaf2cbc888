program no_pass;
var
  i, j, s: integer;
begin
  i := 7;
  j := -3;
  for i := 5 to 1 do
    s := s + 1;
  for j := 1 downto 5 do
    s := s + 1;
  writeln(i, ' ', j, ' ', s);
end.
