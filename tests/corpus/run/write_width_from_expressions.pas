program width_expr;
var
  w, i: integer;
begin
  w := 4;
  writeln(5:w, '|', 5:w - 2, '|', 'ab':w * 2, '|');
  for i := 1 to 4 do
    write(i:i);
  writeln;
end.
