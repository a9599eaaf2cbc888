program crlf;
var
  x: integer;
begin
  x := 5;
  writeln(x);
end.
