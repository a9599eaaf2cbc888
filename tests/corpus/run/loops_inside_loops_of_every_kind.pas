program loops;
var
  i, j, k, s: integer;
begin
  i := 0;
  while i < 3 do
  begin
    i := i + 1;
    for j := i downto 1 do
    begin
      k := 0;
      repeat
        k := k + 1;
        s := s + i * j * k
      until k >= j
    end
  end;
  for i := 1 to 2 do
    while j < 5 do
      j := j + 2;
  writeln(i, ' ', j, ' ', k, ' ', s);
end.
