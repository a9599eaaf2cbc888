program mixed;
var
  i: integer;
begin
  writeln;
  for i := 1 to 3 do
    write(i);
  writeln;
  write('a');
  write('b', 'c');
  writeln('d');
  writeln
end.
