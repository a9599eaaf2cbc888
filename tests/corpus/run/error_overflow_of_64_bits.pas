{ expect: exit 215 }
{ expect: message Ошибка в строке 10: переполнение при вычислении }
program overflow;
var
  s, t: integer;
begin
  s := 2000000000;
  t := s * s div s div s;
  writeln(t);
  t := s * s * s div s div s;
  writeln(t);
end.
