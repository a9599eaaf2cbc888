program p;
var x: integer;
begin
  { (* still *) } x := 1;
  (* { still } *) x := x + 1;
  { // } x := x + 1;
  writeln(x);
end.
