program scalar_start;
var
  s: integer = 10;
  t: integer = -2147483647;
  u, v: integer;
begin
  u := s * 3;
  writeln(s, ' ', t, ' ', u, ' ', v);
  s := s + t;
end.
