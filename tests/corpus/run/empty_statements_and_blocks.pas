program empty;
var
  x: integer;
begin
  ;
  begin end;
  if x = 0 then ;
  x := 1;;
  begin
    x := x + 1;
  end;
  writeln(x);
end.
