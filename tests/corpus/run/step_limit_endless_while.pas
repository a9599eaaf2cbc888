{ expect: step-limit }
program endless;
var
  i, k: integer;
begin
  i := 0;
  while i = 0 do
    k := k + 1;
end.
