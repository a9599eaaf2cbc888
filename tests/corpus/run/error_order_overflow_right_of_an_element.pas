{ expect: exit 215 }
program order_overflow;
var
  i, s, x: integer;
  A: array[1..10] of integer;
begin
  i := 11;
  s := 2000000000;
  x := A[i] + s * s * s;
end.
