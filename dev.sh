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
#   ./dev.sh dist   install what is missing, build every file a school gets into dist/: the
#                   Debian package, the 32-bit Windows program and its installer package, the
#                   web page, and SHA256SUMS; the same bytes from the same commit. A work tree
#                   with changes that are not committed gives files marked -dirty
#   ./dev.sh fuzz [SECONDS] [EXTRA_CORPUS_DIR]  install what is missing, build the fuzzer of
#                   the reader and tracer of a learner's program with clang (libFuzzer, ASan,
#                   UBSan) into build-fuzz/ and run it for SECONDS (60) from the corpus, the
#                   ready programs and EXTRA_CORPUS_DIR, which gets what it finds; fails on
#                   any crash, leak, hang or memory past 256 MB and says where the input is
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

# The web page: the core and web/ through Debian's Emscripten, into build-web/array-loops.html
# or the folder given, with any further arguments for cmake.
build_page() {
  local dir="${1:-build-web}"
  shift || true
  # Debian's emcc runs JavaScript helpers that load Debian's node-acorn, which a node that is
  # not Debian's own only finds through NODE_PATH.
  local acorn modules=/usr/share/nodejs
  acorn="$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$' || true)"
  if [ -n "$acorn" ]; then
    modules="$(dirname "$(dirname "$acorn")")"
  fi
  export NODE_PATH="$modules${NODE_PATH:+:$NODE_PATH}"
  emcmake cmake -S web -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

# The Windows program: the core and win/ through MinGW-w64, 32-bit into
# build-win/array-loops.exe with array-loops.msi, and 64-bit into build-win64/, each with the
# driver its tests run under Wine beside it.
build_windows() {
  build_windows_arch build-win i686
  build_windows_arch build-win64 x86_64
}

build_windows_arch() {  # dir, i686 or x86_64, extra cmake args...
  local dir="$1" arch="$2"
  shift 2
  cmake -S win -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/win/mingw-w64.cmake" \
    -DARRAY_LOOPS_WINDOWS_ARCH="$arch" "$@"
  cmake --build "$dir" -j "$jobs"
}

# The files a school gets, into dist/, each from a build of its own in build-dist/ with no
# tests or benchmarks. The same commit gives the same bytes whatever the folder, the user, the
# clock or the load: every time written into a file is the commit's (SOURCE_DATE_EPOCH, which
# MinGW's linker writes into the program and the installer is stamped with), the folder is
# mapped away from the compilers' output, and the Debian package is packed again by dpkg-deb
# with fixed times, modes and owners.
build_dist() {
  if ! git rev-parse -q --verify HEAD >/dev/null 2>&1; then
    echo "dist: $root is not a git checkout with a commit, so the files could not say" \
      "what they are built from" >&2
    exit 1
  fi
  local commit version label source_id changes
  commit="$(git rev-parse HEAD)"
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)"
  export SOURCE_DATE_EPOCH
  version="$(sed -n 's/^set(ARRAY_LOOPS_VERSION \([0-9.]*\))$/\1/p' version.cmake)"
  changes="$(git status --porcelain --untracked-files=all)"
  label="$version"
  source_id="$commit"
  if [ -n "$changes" ]; then
    # Not the commit's files: they say so in their names, and the package code of the
    # installer follows the changes.
    label="$version-dirty"
    source_id="$commit-dirty-$({
      git diff HEAD --binary
      git ls-files -z --others --exclude-standard | xargs -0r sha256sum --
    } | sha256sum | cut -c1-16)"
    echo "dist: the work tree has changes that are not committed; the files are not those of" \
      "commit $commit, are marked -dirty and dist/NOT-FROM-A-COMMIT.txt lists the changes:" >&2
    printf '%s\n' "$changes" >&2
  fi

  local flags="-ffile-prefix-map=$root=."
  configure_and_build build-dist/deb -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DARRAY_LOOPS_BUILD_TESTS=OFF -DARRAY_LOOPS_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags"
  build_page build-dist/web -DCMAKE_CXX_FLAGS="$flags"
  build_windows_arch build-dist/win i686 -DARRAY_LOOPS_WIN_TESTS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DARRAY_LOOPS_SOURCE_ID="$source_id"

  rm -rf dist
  mkdir dist
  cp build-dist/web/array-loops.html "dist/array-loops-$label-web.html"
  cp build-dist/win/array-loops.exe "dist/array-loops-$label-windows-32bit.exe"
  cp build-dist/win/array-loops.msi "dist/array-loops-$label-windows-32bit.msi"
  pack_deb build-dist/deb "$label"
  if [ -n "$changes" ]; then
    {
      echo "These files were built from a work tree with changes that are not committed."
      echo "They are not the files of commit $commit and cannot be built again from it."
      echo "The version inside them does not say so; only their names do."
      echo
      echo "The changes (git status --short):"
      printf '%s\n' "$changes"
    } >dist/NOT-FROM-A-COMMIT.txt
  fi
  # In the C locale's order, which no setting of the builder's changes.
  (cd dist && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort |
    xargs -d '\n' sha256sum -- >../build-dist/SHA256SUMS && mv ../build-dist/SHA256SUMS .)
  echo "$root/dist"
}

# cpack's package takes its members' times from the clock and its files' from the disk, and
# their modes from the builder's umask: dpkg-deb packs the same files again with the commit's
# time, fixed modes and root as owner, the files sorted, compressed on one thread.
pack_deb() {  # build dir, label of the version
  local work deb version arch
  work="$(mktemp -d)"
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$work/cpack" >/dev/null
  deb="$(find "$work/cpack" -maxdepth 1 -name '*.deb')"
  dpkg-deb --raw-extract "$deb" "$work/root"
  chmod -R u+rwX,go+rX,go-w "$work/root"
  find "$work/root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  version="$(dpkg-deb --field "$deb" Version)"
  arch="$(dpkg-deb --field "$deb" Architecture)"
  version="${version/#${version%%-*}/$2}"
  dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$work/root" \
    "dist/array-loops_${version}_$arch.deb" >/dev/null
  rm -rf "$work"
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
  dist)
    scripts/install-deps.sh
    build_dist
    ;;
  fuzz)
    scripts/install-deps.sh
    exec tests/fuzz/run_fuzzer.sh "$root/build-fuzz" "${2:-60}" ${3:+"$3"}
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
    echo "usage: $0 run|test|web|windows|dist|fuzz" >&2
    exit 2
    ;;
esac
