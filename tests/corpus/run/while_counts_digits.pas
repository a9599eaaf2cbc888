program digits;
var
  n, k, s: integer;
begin
  n := 90817;
  while n > 0 do
  begin
    k := k + 1;
    s := s + n mod 10;
    n := n div 10
  end;
  writeln(k, ' ', s, ' ', n);
end.
