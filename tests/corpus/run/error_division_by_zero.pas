{ expect: exit 200 }
{ expect: message Ошибка в строке 9: деление на ноль }
program div_zero;
var
  i, s: integer;
begin
  for i := 3 downto 0 do
  begin
    s := 12 div i;
    write(s, ' ')
  end;
end.
