{ expect: exit 201 }
{ expect: message Ошибка в строке 9: значение 4000000000 не помещается в integer }
program for_bound;
var
  s, i, k: integer;
begin
  s := 2000000000;
  writeln('before');
  for i := 1 to s + s do
    k := k + 1;
end.
