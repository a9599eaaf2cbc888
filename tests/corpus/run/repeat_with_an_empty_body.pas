program p;
var x: integer;
begin
  repeat until x = 0;
  repeat ; until x = 0;
  writeln(x);
end.
