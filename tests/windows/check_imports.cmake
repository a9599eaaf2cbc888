# What array-loops.exe needs of the system, read from its import table: one file, no DLL
# beside it but the system's, and nothing that Windows 7 lacks (what is newer, the program
# looks up at run time).
# Arguments: OBJDUMP, EXE.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} RESULT_VARIABLE rc OUTPUT_VARIABLE dump)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()

# The DLLs of every Windows since 7; the C runtime is the one Windows itself carries.
set(system_dlls KERNEL32.dll USER32.dll GDI32.dll COMCTL32.dll UxTheme.dll MSIMG32.dll
    ole32.dll OLEAUT32.dll OLEACC.dll msvcrt.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" dlls "${dump}")
foreach(line IN LISTS dlls)
  string(REPLACE "DLL Name: " "" dll "${line}")
  if(NOT dll IN_LIST system_dlls)
    message(SEND_ERROR "imports ${dll}, which is not a DLL of every Windows since 7")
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

string(REGEX MATCH "CreateWaitableTimerExW" timer "${dump}")
if(NOT timer)
  message(SEND_ERROR "no waitable timer: the step timer is not the one it should be")
endif()
