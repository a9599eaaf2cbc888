program p;
var x: integer;
begin
  x := -2147483647 - 1;
  writeln(x:3, '|', x:15, '|', -x:15);
end.
