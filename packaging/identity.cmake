# The program's name as the desktop, the Windows manifest and the version resource show it;
# read by packaging/ and by the Windows build in win/.
set(ARRAY_LOOPS_APP_ID "io.github.arrayloops.ArrayLoops")
set(ARRAY_LOOPS_DISPLAY_NAME "Одномерные массивы и циклы")
