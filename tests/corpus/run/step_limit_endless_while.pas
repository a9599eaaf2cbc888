{ expect: step-limit }
{ expect: message Программа остановлена после 10000 шагов: похоже, она не заканчивается. }
program endless;
var
  i, k: integer;
begin
  i := 0;
  while i = 0 do
    k := k + 1;
end.
