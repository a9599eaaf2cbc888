program cyrillic_width;
begin
  writeln('Ф':5, '|');
  writeln('Да':6, '|');
end.
