program p;
var x, y: integer;
begin
  x := -2147483647 - 1;
  y := x mod 7;
  writeln(y, ' ', x div 7, ' ', x mod (-7));
end.
