#!/bin/sh
# Without a reachable display the program says so in one line and exits with an error,
# instead of Qt's abort. Usage: no_display.sh <array-loops executable>
exe="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failures=0

# Runs one case: a name, then the environment settings given to env.
check() {
  name="$1"
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$exe" \
    >"$out/stdout" 2>"$out/stderr" </dev/null
  rc=$?
  lines=$(wc -l <"$out/stderr")
  if [ "$rc" -eq 0 ] || [ "$rc" -ge 128 ]; then
    echo "FAIL $name: exit code $rc (want an error code, not success or a signal)"
    failures=$((failures + 1))
  elif [ "$lines" -ne 1 ] || [ ! -s "$out/stderr" ]; then
    echo "FAIL $name: $lines lines on stderr:"
    cat "$out/stderr"
    failures=$((failures + 1))
  elif [ -s "$out/stdout" ]; then
    echo "FAIL $name: wrote to stdout"
    failures=$((failures + 1))
  else
    echo "ok   $name: exit $rc: $(cat "$out/stderr")"
  fi
}

# An X display number with no server behind it.
n=4711
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done

check "nothing set"
check "DISPLAY empty" DISPLAY=
check "X display without a server" DISPLAY=":$n"
check "Wayland socket missing" WAYLAND_DISPLAY="no-such-wayland-$$" XDG_RUNTIME_DIR="$out"
check "not a display name" DISPLAY="no display here"

[ "$failures" -eq 0 ]
