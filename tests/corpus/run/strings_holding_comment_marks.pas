program p;
begin
  writeln('{ not a comment }', ' // neither', ' (* nor *)');
end.
