program p;
var x: integer;
begin
  x := 5;
  writeln(-x, ' ', - -x, ' ', +-x, ' ', 3 - -x, ' ', -x * -x);
end.
