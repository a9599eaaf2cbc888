program p;
var a_1, _x, max, min, abs, result, exit1, length: integer;
begin
  a_1 := 1; _x := 2; max := 3; min := 4; abs := 5; result := 6; length := 7;
  writeln(a_1 + _x + max + min + abs + result + length);
end.
