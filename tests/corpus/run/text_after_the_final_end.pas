program p;
begin
  writeln(1);
end.
this is ignored by fpc
