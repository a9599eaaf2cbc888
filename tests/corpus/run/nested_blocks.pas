program blocks;
var
  x, y: integer;
begin
  begin
    x := 1;
    begin
      y := 2;
      begin
        x := x + y
      end
    end
  end;
  writeln(x, y);
end.
