{ Statements nested nearly as deep as a text may nest them }
program deep_statements;
var
  x: integer;
begin
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  begin
  if x >= 0 then
  if x >= 0 then
  x := x + 1
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end
  end;
  writeln(x);
end.
