{ expect: exit 200 }
program mod_zero;
var
  a, b: integer;
begin
  a := 17;
  b := 3;
  writeln(a mod b);
  b := b - 3;
  writeln(a mod b);
end.
