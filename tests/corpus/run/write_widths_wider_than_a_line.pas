program wide_fields;
var
  s: integer;
begin
  s := 2000000000;
  writeln(7:300, '|');
  writeln(7:s div 100000000, '|', 'x':-s, '|');
end.
