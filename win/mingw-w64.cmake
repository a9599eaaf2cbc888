# Cross-compiling for Windows with Debian's MinGW-w64 (the POSIX thread model, which has
# std::thread and std::mutex). 32-bit by default: that program runs on 32- and 64-bit Windows
# alike, and is the one handed out; -DARRAY_LOOPS_WINDOWS_ARCH=x86_64 builds the 64-bit one.
set(ARRAY_LOOPS_WINDOWS_ARCH i686 CACHE STRING "i686 (32-bit) or x86_64 (64-bit)")
set_property(CACHE ARRAY_LOOPS_WINDOWS_ARCH PROPERTY STRINGS i686 x86_64)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${ARRAY_LOOPS_WINDOWS_ARCH})
set(triple ${ARRAY_LOOPS_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
