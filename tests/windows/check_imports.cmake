# What array-loops.exe needs of the system at start, read from its import table: one file, no
# DLL beside it but the system's, no more of them than a bare window loads, and nothing that
# Windows 7 lacks (what is newer, the program looks up at run time).
# Arguments: OBJDUMP, EXE, and MACHINE: i386 or x86-64, the processor the file is for.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} RESULT_VARIABLE rc OUTPUT_VARIABLE dump)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()

# What a bare window imports, DLLs of every Windows since 7; the C runtime is the one Windows
# itself carries. Their names are compared as Windows compares them, whatever case each linker
# writes.
set(system_dlls kernel32.dll user32.dll gdi32.dll comctl32.dll msvcrt.dll)
# Loaded the first time they are needed (win/deferred_dlls.h): imported, they would load with
# every start, whether a screen reader reads the window or not.
set(deferred_dlls ole32.dll oleacc.dll oleaut32.dll uxtheme.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" dlls "${dump}")
if(NOT dlls)
  message(FATAL_ERROR "no import table in ${EXE}")
endif()
foreach(line IN LISTS dlls)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" lower)
  if(lower IN_LIST deferred_dlls)
    message(SEND_ERROR "imports ${dll}, which should load when first needed, not at start")
  elseif(NOT lower IN_LIST system_dlls)
    message(SEND_ERROR "imports ${dll}, which a bare window does not")
  endif()
endforeach()

# Functions that came after Windows 7, which a static import would make the program refuse
# to start there.
foreach(function GetDpiForWindow AdjustWindowRectExForDpi SetProcessDpiAwarenessContext
                 GetDpiForMonitor EnableNonClientDpiScaling GetSystemTimePreciseAsFileTime
                 SetThreadDescription UiaRaiseNotificationEvent UiaHostProviderFromHwnd
                 CreateFile2 GetSystemMetricsForDpi)
  string(REGEX MATCH "[ \t]${function}\n" found "${dump}")
  if(found)
    message(SEND_ERROR "imports ${function}, which Windows 7 lacks")
  endif()
endforeach()

if(MACHINE)
  string(REGEX MATCH "file format pei-${MACHINE}" machine "${dump}")
  if(NOT machine)
    message(SEND_ERROR "${EXE} is not a program for ${MACHINE}")
  endif()
endif()

string(REGEX MATCH "CreateWaitableTimerExW" timer "${dump}")
if(NOT timer)
  message(SEND_ERROR "no waitable timer: the step timer is not the one it should be")
endif()
