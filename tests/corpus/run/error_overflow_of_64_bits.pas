{ expect: exit 215 }
program overflow;
var
  s, t: integer;
begin
  s := 2000000000;
  t := s * s div s div s;
  writeln(t);
  t := s * s * s div s div s;
  writeln(t);
end.
