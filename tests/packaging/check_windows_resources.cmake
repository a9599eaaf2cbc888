# Compiles the Windows resource script with MinGW's windres and checks what the program file
# would carry: the icon in every size, the version and the manifest.
# Arguments: WINDRES, OBJDUMP, PREPROCESSOR (a C compiler driver), RC, OUT, VERSION.

cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_in what text pattern)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${what}: no '${pattern}'")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
# Without the MinGW compiler installed, the host's preprocessor does the same job.
set(windres ${WINDRES} --preprocessor=${PREPROCESSOR} --preprocessor-arg=-E
    --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED)

# The object file is what the MinGW linker takes.
run(${windres} -i ${RC} -o ${OUT}/array-loops.res.o -O coff)
run(${OBJDUMP} -h ${OUT}/array-loops.res.o)
expect_in("sections of the object" "${out}" ".rsrc")

run(${windres} -i ${RC} -o ${OUT}/array-loops.res -O res)
run(${windres} -i ${OUT}/array-loops.res -O rc)
set(decompiled "${out}")

# The icon group: five images, 16 to 256 pixels, 32 bits each.
expect_in("icon group" "${decompiled}" "RT_GROUP_ICON")
expect_in("icon group" "${decompiled}" "Has 5 elements")
foreach(side_octal 020 030 040 060 000)
  string(REGEX MATCH "\"\\\\${side_octal}\\\\${side_octal}\\\\000\\\\000\", 1, 32," entry
         "${decompiled}")
  if(entry STREQUAL "")
    message(SEND_ERROR "icon group has no 32-bit entry of side \\${side_octal} (octal)")
  endif()
endforeach()

# The version, as numbers and as text.
string(REPLACE "." ", " version_numbers "${VERSION}")
expect_in("version" "${decompiled}" "FILEVERSION ${version_numbers}\n")
expect_in("version" "${decompiled}" "PRODUCTVERSION ${version_numbers}\n")
expect_in("version" "${decompiled}" "VALUE \"FileVersion\", \"${VERSION}\"")
expect_in("version" "${decompiled}" "VALUE \"ProductVersion\", \"${VERSION}\"")
expect_in("version" "${decompiled}" "VALUE \"OriginalFilename\", \"array-loops.exe\"")
expect_in("version" "${decompiled}" "VALUE \"Translation\", 0x419, 1200")
# The description is Russian, so it has to arrive as UTF-16, not as mangled bytes.
expect_in("version" "${decompiled}" "VALUE \"FileDescription\", L\"\\x041e\\x0434\\x043d")

# The manifest is resource 1 of type 24; its text is stored as it is in the file.
expect_in("manifest" "${decompiled}" "1 24 /* RT_MANIFEST */")
file(READ ${OUT}/array-loops.res res HEX)
foreach(text "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""
             "publicKeyToken=\"6595b64144ccf1df\""
             "<requestedExecutionLevel level=\"asInvoker\""
             "version=\"${VERSION}\"")
  string(HEX "${text}" text_hex)
  string(FIND "${res}" "${text_hex}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "manifest lacks ${text}")
  endif()
endforeach()
