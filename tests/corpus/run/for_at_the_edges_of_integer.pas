program edges;
var
  i, j, s: integer;
begin
  for i := 2147483645 to 2147483647 do
    s := s + 1;
  for j := -2147483646 downto -2147483647 - 1 do
    s := s + 1;
  writeln(i, ' ', j, ' ', s);
end.
