program signs;
var
  p, n: integer;
begin
  p := 7;
  n := -7;
  writeln(p div 2, ' ', n div 2, ' ', p div (-2), ' ', n div (-2));
  writeln(p mod 2, ' ', n mod 2, ' ', p mod (-2), ' ', n mod (-2));
  writeln(0 div 5, ' ', 0 mod 5, ' ', -1 div 3, ' ', -1 mod 3);
  writeln(n div 7, ' ', n mod 7, ' ', 6 div n, ' ', 6 mod n);
  p := -2147483647 - 1;
  writeln(p div 10, ' ', p mod 10, ' ', p div p, ' ', p mod p);
end.
