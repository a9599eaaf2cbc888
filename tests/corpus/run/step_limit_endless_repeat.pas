{ expect: step-limit }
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
