program wide;
var
  s, a, b, c, d: integer;
begin
  s := 2000000000;
  a := (s + s) div 2;
  b := s * 4 div 8;
  c := s * s div s;
  d := s + s - s - s;
  writeln(a, ' ', b, ' ', c, ' ', d);
  if s + s > s then
    writeln('wide compare');
  a := (s * 3 - s * 2) mod 7;
  writeln(a);
end.
