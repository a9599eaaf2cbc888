{ a comment before the program }
program comments;
var
  x: integer; { after a declaration }
begin
  { a whole line }
  x := 1 { inside a statement } + 2;
  writeln(x) { before end }
end.
