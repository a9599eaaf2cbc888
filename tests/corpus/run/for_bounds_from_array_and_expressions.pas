program bounds_expr;
var
  i, s: integer;
  A: array[1..3] of integer = (2, 3, 9);
begin
  for i := A[1] to A[2] * 2 do
    s := s * 10 + i;
  writeln(s);
  for i := A[3] div 2 downto A[1] - 1 do
    write(i:2);
  writeln;
end.
