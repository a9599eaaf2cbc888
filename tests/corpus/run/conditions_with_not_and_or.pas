program conditions;
var
  a, b, c, k: integer;
begin
  a := 3;
  b := 5;
  c := 3;
  if a = c then k := k + 1;
  if a <> b then k := k + 10;
  if (a < b) and (b > c) then k := k + 100;
  if (a <= c) and (c >= a) then k := k + 1000;
  if not (a > b) then k := k + 10000;
  if (a > b) or (b = 5) and (c = 4) then k := k + 100000;
  if not ((a > b) or (b <> 5)) then k := k - 1;
  if (a < b) or (b div (a - c) = 1) then k := k - 2;
  writeln(k);
end.
