#!/usr/bin/env bash
# The two commands of the README:
#   ./dev.sh run    install what is missing, build, open the window
#   ./dev.sh test   install what is missing, build, run the whole test suite
#                   (the web page, a plain build and one with AddressSanitizer and UBSan)
#   ./dev.sh web    install what is missing, build the web page; its path is the last line
#   ./dev.sh windows  install what is missing, build the Windows program with MinGW-w64: the
#                   32-bit array-loops.exe that is handed out, with its installer package
#                   array-loops.msi, and the 64-bit build; the 32-bit program's path is the
#                   last line
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
mode="${1:-run}"
jobs="$(nproc)"

configure_and_build() {  # dir, extra cmake args...
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

# The web page: the core and web/ through Debian's Emscripten, into build-web/array-loops.html.
build_page() {
  # Debian's emcc runs JavaScript helpers that load Debian's node-acorn, which a node that is
  # not Debian's own only finds through NODE_PATH.
  local acorn modules=/usr/share/nodejs
  acorn="$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)"
  if [ -n "$acorn" ]; then
    modules="$(dirname "$(dirname "$acorn")")"
  fi
  export NODE_PATH="$modules${NODE_PATH:+:$NODE_PATH}"
  emcmake cmake -S web -B build-web -G Ninja
  cmake --build build-web -j "$jobs"
}

# The Windows program: the core and win/ through MinGW-w64, 32-bit into
# build-win/array-loops.exe with array-loops.msi, and 64-bit into build-win64/, each with the
# driver its tests run under Wine beside it.
build_windows() {
  cmake -S win -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/win/mingw-w64.cmake" \
    -DARRAY_LOOPS_WINDOWS_ARCH=i686
  cmake --build build-win -j "$jobs"
  cmake -S win -B build-win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/win/mingw-w64.cmake" \
    -DARRAY_LOOPS_WINDOWS_ARCH=x86_64
  cmake --build build-win64 -j "$jobs"
}

case "$mode" in
  run)
    scripts/install-deps.sh
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    if [ -x build/ui/array-loops ]; then
      exec build/ui/array-loops
    fi
    echo "The window is not built yet: build/ui/array-loops is missing." >&2
    exit 1
    ;;
  web)
    scripts/install-deps.sh
    build_page
    echo "$root/build-web/array-loops.html"
    ;;
  windows)
    scripts/install-deps.sh
    build_windows
    echo "$root/build-win/array-loops.exe"
    ;;
  test)
    scripts/install-deps.sh
    build_page
    build_windows
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DARRAY_LOOPS_WEB_PAGE="$root/build-web/array-loops.html" \
      -DARRAY_LOOPS_WINDOWS_EXE="$root/build-win/array-loops.exe" \
      -DARRAY_LOOPS_WINDOWS64_EXE="$root/build-win64/array-loops.exe"
    ctest --test-dir build --output-on-failure --no-tests=error --timeout 900 -j "$jobs"
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DARRAY_LOOPS_SANITIZE=ON \
      -DARRAY_LOOPS_BUILD_BENCH=OFF
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1" \
      LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      ctest --test-dir build-asan --output-on-failure --no-tests=error --timeout 900 -j "$jobs" \
      -LE no-sanitizer
    ;;
  *)
    echo "usage: $0 run|test|web|windows" >&2
    exit 2
    ;;
esac
