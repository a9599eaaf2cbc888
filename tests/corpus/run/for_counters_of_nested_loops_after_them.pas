program p;
var i, j: integer;
begin
  for i := 3 downto 1 do
    for j := i to 3 do ;
  writeln(i, j);
end.
