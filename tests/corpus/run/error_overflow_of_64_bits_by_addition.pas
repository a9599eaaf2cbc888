{ expect: exit 215 }
{ expect: message Ошибка в строке 10: переполнение при вычислении }
program overflow_add;
var
  s, t: integer;
begin
  s := 2147483647;
  t := s * s * 2 div s div s;
  writeln(t);
  t := (s * s * 2 + s * s * 2) div s;
  writeln(t);
end.
