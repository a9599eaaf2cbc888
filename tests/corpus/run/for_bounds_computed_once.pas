program bounds_once;
var
  i, n, s: integer;
begin
  n := 3;
  for i := 1 to n do
  begin
    n := n + 1;
    s := s + 1
  end;
  writeln(i, ' ', n, ' ', s);
  for i := n downto n - 2 do
    n := n - 10;
  writeln(i, ' ', n);
end.
