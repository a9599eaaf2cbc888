# Builds the Debian package from the build tree and checks what a teacher's computer would get:
# the control fields, the dependencies and exactly the files the program needs. The package
# stays in OUT for the lintian test.
# Arguments: CPACK, CONFIG (CPackConfig.cmake), OUT (scratch folder), VERSION (the package's,
# with its Debian revision), APP_ID, PYTHON, INSTALLED_WINDOW (installed_window.py).

cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${what}: '${actual}', expected '${expected}'")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
run(${CPACK} -G DEB --config ${CONFIG} -B ${OUT})

run(dpkg --print-architecture)
string(STRIP "${out}" arch)
set(deb ${OUT}/array-loops_${VERSION}_${arch}.deb)
if(NOT EXISTS ${deb})
  file(GLOB made ${OUT}/*.deb)
  message(FATAL_ERROR "no ${deb}; cpack made: ${made}")
endif()

# Control fields.
foreach(field Package Version Architecture Section Maintainer Depends Recommends Description)
  run(dpkg-deb --field ${deb} ${field})
  string(STRIP "${out}" ${field})
endforeach()
expect("Package" "${Package}" "array-loops")
expect("Version" "${Version}" "${VERSION}")
expect("Architecture" "${Architecture}" "${arch}")
expect("Section" "${Section}" "education")
if(NOT Maintainer MATCHES "^[^<]+ <[^@>]+@[^>]+>$")
  message(SEND_ERROR "Maintainer '${Maintainer}' is not 'Name <address>'")
endif()
# The first line is the synopsis, the rest the long description.
string(REPLACE "\n" ";" description_lines "${Description}")
list(LENGTH description_lines description_length)
if(description_length LESS 3)
  message(SEND_ERROR "Description has no long part of several lines: '${Description}'")
endif()
foreach(line IN LISTS description_lines)
  string(LENGTH "${line}" length)
  if(length GREATER 80)
    message(SEND_ERROR "Description line longer than 80 characters: '${line}'")
  endif()
endforeach()

# Depends: what dpkg-shlibdeps found, plus what the program loads or needs without linking.
string(REPLACE ", " ";" depends "${Depends}")
set(names)
foreach(relation IN LISTS depends)
  string(REGEX REPLACE " .*" "" name "${relation}")
  list(APPEND names ${name})
endforeach()
foreach(needed libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-wine fonts-liberation)
  if(NOT needed IN_LIST names)
    message(SEND_ERROR "Depends lacks ${needed}: ${Depends}")
  endif()
endforeach()
# Debian 12 keeps the X11 platform plugin in libqt6gui6; the Wayland one makes it better.
foreach(unneeded qt6-qpa-plugins qt6-wayland)
  if(unneeded IN_LIST names)
    message(SEND_ERROR "Depends names ${unneeded}: ${Depends}")
  endif()
endforeach()
expect("Recommends" "${Recommends}" "qt6-wayland")
foreach(relation IN LISTS depends)
  if(relation MATCHES "^libqt6core6 " AND NOT relation MATCHES "\\(>= 6\\.")
    message(SEND_ERROR "libqt6core6 without a version from shlibdeps: '${relation}'")
  endif()
endforeach()

# Exactly these files, owned by root, the program executable.
run(dpkg-deb --contents ${deb})
string(REPLACE "\n" ";" listing "${out}")
set(files)
foreach(line IN LISTS listing)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([-dlrwxs]+) root/root +[0-9]+ [-0-9]+ [:0-9]+ \\./(.*)$")
    message(SEND_ERROR "not owned by root: ${line}")
    continue()
  endif()
  set(mode "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  if(mode MATCHES "^-")
    list(APPEND files ${path})
    if(path STREQUAL "usr/bin/array-loops" AND NOT mode STREQUAL "-rwxr-xr-x")
      message(SEND_ERROR "usr/bin/array-loops has mode ${mode}")
    endif()
  endif()
endforeach()
set(expected_files
  usr/bin/array-loops
  usr/share/applications/${APP_ID}.desktop
  usr/share/doc/array-loops/changelog.Debian.gz
  usr/share/doc/array-loops/copyright
  usr/share/lintian/overrides/array-loops
  usr/share/man/man1/array-loops.1.gz
  usr/share/metainfo/${APP_ID}.metainfo.xml)
foreach(side 16 24 32 48 256)
  list(APPEND expected_files usr/share/icons/hicolor/${side}x${side}/apps/array-loops.png)
endforeach()
list(SORT files)
list(SORT expected_files)
expect("files in the package" "${files}" "${expected_files}")

# Unpacked, the desktop entry and the metainfo must find each other and the icon.
set(root ${OUT}/root)
run(dpkg-deb --extract ${deb} ${root})
foreach(side 16 24 32 48 256)
  set(png ${root}/usr/share/icons/hicolor/${side}x${side}/apps/array-loops.png)
  # The PNG header stores width and height as big-endian words at offset 16.
  file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 width_hex)
  string(SUBSTRING "${header}" 8 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  expect("size of the ${side} px icon" "${width}x${height}" "${side}x${side}")
endforeach()
run(appstreamcli validate-tree --no-net ${root})
run(desktop-file-validate ${root}/usr/share/applications/${APP_ID}.desktop)
run(file --brief ${root}/usr/bin/array-loops)
if(NOT out MATCHES "ELF .* executable" OR out MATCHES "not stripped")
  message(SEND_ERROR "usr/bin/array-loops: ${out}")
endif()

# The program from its installed path, on an X display of its own, shows its window.
run(${PYTHON} ${INSTALLED_WINDOW} ${root}/usr/bin/array-loops)
message(STATUS "${out}")

# Both compressed files are whole, and the changelog begins with this version.
run(gzip --test ${root}/usr/share/man/man1/array-loops.1.gz
    ${root}/usr/share/doc/array-loops/changelog.Debian.gz)
execute_process(COMMAND zcat ${root}/usr/share/doc/array-loops/changelog.Debian.gz
  OUTPUT_VARIABLE changelog)
if(NOT changelog MATCHES "^array-loops \\(${VERSION}\\) ")
  message(SEND_ERROR "changelog.Debian.gz does not begin with version ${VERSION}:\n${changelog}")
endif()
