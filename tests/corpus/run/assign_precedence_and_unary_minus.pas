program precedence;
var
  a, b, c, d: integer;
begin
  a := 2 + 3 * 4;
  b := (2 + 3) * 4;
  c := -a + b - (-3);
  d := 100 - 10 - 1;
  writeln(a, ' ', b, ' ', c, ' ', d);
  a := 17 div 5 * 5 + 17 mod 5;
  b := -a * (-b);
  c := -(a - b) * 2;
  d := 2 * 3 mod 4 div 1;
  writeln(a, ' ', b, ' ', c, ' ', d);
end.
