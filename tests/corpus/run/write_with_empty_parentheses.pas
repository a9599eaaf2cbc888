program p;
begin
  write();
  writeln();
  writeln('');
end.
