{ expect: exit 201 }
{ expect: message Ошибка в строке 10: индекс -1 вне границ массива A[0..9] }
program below;
var
  i, s: integer;
  A: array[0..9] of integer;
begin
  writeln('start');
  for i := 9 downto -1 do
    s := s + A[i];
  writeln(s);
end.
