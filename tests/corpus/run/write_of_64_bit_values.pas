program wide_write;
var
  s: integer;
begin
  s := 2000000000;
  writeln(s + s, ' ', s * s, ' ', -s - s);
  writeln(s * 4:14, '|');
end.
