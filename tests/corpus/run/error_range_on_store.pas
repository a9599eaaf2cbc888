{ expect: exit 201 }
{ expect: message Ошибка в строке 10: значение 4000000000 не помещается в integer }
program store;
var
  s, t: integer;
begin
  s := 2000000000;
  t := (s + s) div 2;
  writeln(t);
  t := s + s;
  writeln(t);
end.
