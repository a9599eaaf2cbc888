program while_none;
var
  n, s: integer;
begin
  n := 5;
  while n < 0 do
    s := s + 1;
  writeln(n, ' ', s);
end.
