program p;
var a, b, k: integer;
begin
  a := 1;
  if not not (a > b) then k := 1;
  if not (a > b) and not (b > a) then k := k + 10;
  writeln(k);
end.
