{ Free Pascal works out the heavier operand first: here the division, before the element }
{ expect: exit 200 }
program order_add;
var
  i, z, x: integer;
  A: array[1..10] of integer;
begin
  i := 11;
  x := A[i] + 5 div z;
end.
