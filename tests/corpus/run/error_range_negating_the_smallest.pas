{ expect: exit 201 }
{ expect: message Ошибка в строке 9: значение 2147483648 не помещается в integer }
program negate;
var
  x, y: integer;
begin
  x := -2147483647 - 1;
  writeln(x);
  y := -x;
end.
