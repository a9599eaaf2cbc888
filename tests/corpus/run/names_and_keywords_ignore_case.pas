PROGRAM Cases;
VAR
  Count: Integer;
  Arr: ARRAY[1..3] OF INTEGER;
BEGIN
  count := 2;
  ARR[COUNT] := Count * 7;
  WriteLn(arr[2], ' ', COUNT);
  FOR count := 1 TO 3 DO Arr[Count] := Count;
END.
