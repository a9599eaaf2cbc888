{ expect: exit 200 }
{ expect: message Ошибка в строке 11: деление на ноль }
program mod_zero;
var
  a, b: integer;
begin
  a := 17;
  b := 3;
  writeln(a mod b);
  b := b - 3;
  writeln(a mod b);
end.
