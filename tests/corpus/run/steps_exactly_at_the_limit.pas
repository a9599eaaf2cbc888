{ A loop entry, 4999 passes of two steps and the end: exactly as many steps as a run may make }
program at_the_limit;
var
  i, x: integer;
begin
  for i := 1 to 4999 do
    x := x + 1;
end.
