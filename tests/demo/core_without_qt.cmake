# Compiles the core and the language it traces a learner's program with, with the bare
# compiler, no Qt include or link path and the project's warning flags, links them with a
# small driver and runs that.
# Input: CXX, SOURCE_DIR, OUT.
file(GLOB core_sources "${SOURCE_DIR}/demo/*.cpp" "${SOURCE_DIR}/lang/*.cpp")
execute_process(
  COMMAND "${CXX}" -std=c++20 -Wall -Wextra -Werror
          -I "${SOURCE_DIR}/demo" -I "${SOURCE_DIR}/lang" -I "${SOURCE_DIR}/tests/demo" -I "${SOURCE_DIR}/tests/support"
          ${core_sources} "${SOURCE_DIR}/tests/demo/no_qt_main.cpp" -o "${OUT}"
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the core does not build on its own")
endif()
execute_process(COMMAND "${OUT}" RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the core built without Qt does not complete a run")
endif()
