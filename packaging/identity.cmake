# The program's name as the desktop, the Windows manifest and the version resource show it;
# read by packaging/ and by the Windows build in win/.
set(ARRAY_LOOPS_APP_ID "io.github.arrayloops.ArrayLoops")
set(ARRAY_LOOPS_DISPLAY_NAME "Одномерные массивы и циклы")
# Who the program is from, as Windows' list of installed programs shows it.
set(ARRAY_LOOPS_PUBLISHER "array-loops developers")
# The Windows Installer package's upgrade code: the same for every version, so that a later
# package replaces this one. Never change it.
set(ARRAY_LOOPS_UPGRADE_CODE "987A34B9-04A9-439D-8247-4B1195CC83BF")
