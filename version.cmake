# The program's version, for the window's project() and the page's alike.
set(ARRAY_LOOPS_VERSION 1.0.0.0)
