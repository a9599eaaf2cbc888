{ expect: exit 200 }
program order_compare;
var
  i, z: integer;
  A: array[1..10] of integer;
begin
  i := 11;
  if A[i] > 10 div z then
    writeln('never');
end.
