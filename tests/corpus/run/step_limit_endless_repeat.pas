{ expect: step-limit }
{ expect: message Программа остановлена после 10000 шагов: похоже, она не заканчивается. }
program endless_repeat;
var
  k: integer;
begin
  writeln('start');
  repeat
    k := k + 1;
    write('.')
  until k < 0;
end.
