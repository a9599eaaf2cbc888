program widths;
var
  x: integer;
begin
  x := -5;
  write(5:1, '|', 123:2, '|', x:4, '|', 0:3, '|');
  writeln('ab':5, '|', 'abc':1, '|');
  writeln(x:10, x:2, 2147483647:12);
  write(x, x, x);
  writeln;
  writeln(x * x:6);
end.
