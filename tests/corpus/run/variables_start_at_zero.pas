program zeros;
var
  a, b: integer;
  A1: array[1..3] of integer;
  B1: array[1..2, 1..2] of integer;
begin
  writeln(a, b, A1[1], A1[2], A1[3], B1[1, 1], B1[2, 2]);
  b := 1;
end.
