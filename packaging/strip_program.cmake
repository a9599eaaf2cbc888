# Run by cpack on the staged files before packing: strips the program the way Debian's
# packaging tools do, leaving neither symbols nor the .comment and .note sections.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/array-loops")
if(NOT programs)
  message(FATAL_ERROR "no bin/array-loops under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_ARRAY_LOOPS_STRIP} --remove-section=.comment --remove-section=.note
            --strip-unneeded ${program}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed (${rc})")
  endif()
endforeach()
