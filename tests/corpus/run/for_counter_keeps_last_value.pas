program counter_after;
var
  i, j, s: integer;
begin
  for i := 1 to 10 do
    s := s + i;
  for j := 10 downto 3 do
    s := s + j;
  writeln(i, ' ', j, ' ', s);
end.
