{ expect: exit 201 }
program negate;
var
  x, y: integer;
begin
  x := -2147483647 - 1;
  writeln(x);
  y := -x;
end.
