{ expect: step-limit }
{ expect: message Программа остановлена после 10000 шагов: похоже, она не заканчивается. }
program past_the_limit;
var
  i, x: integer;
begin
  for i := 1 to 5000 do
    x := x + 1;
end.
