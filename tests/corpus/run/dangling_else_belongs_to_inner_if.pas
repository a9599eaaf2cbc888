program dangling;
var
  a, b, r: integer;
begin
  a := 1;
  b := 0;
  r := 5;
  if a > 0 then
    if b > 0 then
      r := 1
    else
      r := 2;
  writeln(r);
end.
