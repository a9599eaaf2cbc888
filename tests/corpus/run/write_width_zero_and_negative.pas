program width_edge;
var
  w: integer;
begin
  w := -3;
  writeln(5:0, '|', 5:w, '|', 'ab':-4, '|', -12:1, '|');
end.
