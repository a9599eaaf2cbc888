var
  i: integer;
var
  A: array[1..3] of integer;
var
  k: integer;
begin
  for i := 1 to 3 do
    A[i] := +i * +2;
  k := +A[3] - +A[1];
  writeln(k);
end.
