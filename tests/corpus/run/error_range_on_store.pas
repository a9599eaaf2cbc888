{ expect: exit 201 }
program store;
var
  s, t: integer;
begin
  s := 2000000000;
  t := s + s div 2;
  writeln(t);
  t := s + s;
  writeln(t);
end.
