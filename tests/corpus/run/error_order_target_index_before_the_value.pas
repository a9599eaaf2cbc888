{ expect: exit 200 }
program order_store;
var
  i, z: integer;
  A: array[1..10] of integer;
begin
  i := 11;
  A[5 div z] := A[i];
end.
