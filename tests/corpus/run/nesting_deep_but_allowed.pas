{ Statements and parentheses nested nearly as deep as a text may nest them }
program deep;
var
  x, i: integer;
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
  x := ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((x + 1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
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
  for i := 1 to 3 do
    x := x * ((((((((((((((((((((((((((((((((((((((((2))))))))))))))))))))))))))))))))))))))));
  writeln(x);
end.
