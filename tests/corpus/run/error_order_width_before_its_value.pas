{ expect: exit 200 }
program order_width;
var
  i, z: integer;
  A: array[1..10] of integer;
begin
  i := 11;
  write(A[i]:5 div z);
end.
