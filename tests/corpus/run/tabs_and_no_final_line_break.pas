program tabs;
var
	x: integer;
begin
	x := 5;	writeln(x:3);
end.