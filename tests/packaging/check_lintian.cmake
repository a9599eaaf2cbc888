# Runs Debian's package checker on the package that the debian_package test built, and fails
# on every error and warning, and on the hardening and stripping notes of the program.
# Arguments: LINTIAN, DEB.

cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS ${DEB})
  message(FATAL_ERROR "no ${DEB}: the debian_package test builds it")
endif()
# Info tags are shown so that the program's hardening can be judged too.
execute_process(
  COMMAND ${LINTIAN} --display-info --show-overrides --tag-display-limit 0 ${DEB}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message(STATUS "lintian ${DEB}:\n${out}")
if(NOT rc EQUAL 0 AND NOT rc EQUAL 2)
  # 2: tags at the failing level, judged below line by line.
  message(FATAL_ERROR "lintian failed (${rc}):\n${err}")
endif()
string(REPLACE "\n" ";" lines "${out}")
set(faults)
foreach(line IN LISTS lines)
  if(line MATCHES "^[EW]: " OR line MATCHES "^I: [^ ]+ (hardening-|binary-has-unneeded-section)")
    list(APPEND faults "${line}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" faults)
  message(FATAL_ERROR "lintian finds:\n${faults}")
endif()
