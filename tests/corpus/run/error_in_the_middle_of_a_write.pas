{ expect: exit 215 }
{ expect: message Ошибка в строке 10: переполнение при вычислении }
program write_partly;
var
  i, s: integer;
  A: array[1..10] of integer;
begin
  s := 2000000000;
  write(1, 2, ' ');
  writeln('ab', s + s, ' ', s * s * s, 'never');
end.
