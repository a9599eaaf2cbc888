program chains;
var
  x, r: integer;
begin
  for x := -2 to 2 do
  begin
    if x < 0 then
      r := -1
    else if x = 0 then
      r := 0
    else
      r := 1;
    write(r:3)
  end;
  writeln;
  if x >= 2 then writeln('yes') else writeln('no');
  if x <= 1 then writeln('small');
end.
