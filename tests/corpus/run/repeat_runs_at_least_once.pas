program repeat_once;
var
  n, s: integer;
begin
  n := 5;
  repeat
    s := s + n;
    n := n + 1
  until n > 0;
  writeln(n, ' ', s);
  repeat
    n := n - 2;
    s := s - 1;
  until (n < 0) or (s = 0);
  writeln(n, ' ', s);
end.
