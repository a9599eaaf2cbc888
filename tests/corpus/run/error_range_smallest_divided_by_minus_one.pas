{ expect: exit 201 }
program divide;
var
  x, y, m: integer;
begin
  x := -2147483647 - 1;
  m := -1;
  writeln(x mod m);
  y := x div m;
end.
