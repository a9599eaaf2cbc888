program cyrillic;
var
  k: integer;
begin
  k := 42;
  writeln('Привет, мир!');
  write('Ответ: ', k);
  writeln;
  writeln('it''s', ' ', 'ёЁ');
  writeln('k = ', k, ' (ровно)');
end.
