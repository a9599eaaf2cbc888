program nested;
var
  i, j, k, s: integer;
begin
  for i := 1 to 4 do
    for j := i to 4 do
      s := s + i * j;
  writeln(s);
  s := 0;
  for i := 1 to 3 do
    for j := 1 to 3 do
      for k := 1 to 3 do
        if (i <> j) and (j <> k) and (i <> k) then
          s := s + 1;
  writeln(s, ' ', i, ' ', j, ' ', k);
end.
