{ expect: exit 201 }
{ expect: message Ошибка в строке 10: значение 2147483648 не помещается в integer }
program divide;
var
  x, y, m: integer;
begin
  x := -2147483647 - 1;
  m := -1;
  writeln(x mod m);
  y := x div m;
end.
