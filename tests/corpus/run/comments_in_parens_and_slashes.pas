program other_comments;
var
  x: integer;
begin
  (* the older brackets *)
  x := 3; // to the end of the line
  writeln(x (* here too *) * 2);
end.
