#!/bin/sh
# Without a reachable display the program says so in one line and exits with an error,
# instead of Qt's abort; with a platform that needs none it runs.
# Usage: no_display.sh <array-loops executable>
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
check "X chosen, no server" QT_QPA_PLATFORM=xcb DISPLAY=":$n"

# A platform that needs no display, chosen explicitly: the window is shown and the program
# runs until it is ended. That it runs shows when its main thread, past showing the window,
# waits in its event loop (in poll); then it is ended, and must end of that, not before.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$exe" \
  >"$out/stdout" 2>"$out/stderr" </dev/null &
offscreen=$!
waiting=""
tries=0
while [ "$tries" -lt 1200 ]; do
  # An ended program stays a zombie until it is waited for.
  case "$(cut -d' ' -f3 "/proc/$offscreen/stat" 2>/dev/null)" in
    Z | "") break ;;
  esac
  case "$(cat "/proc/$offscreen/wchan" 2>/dev/null)" in
    *poll*) waiting=yes; break ;;
  esac
  sleep 0.05
  tries=$((tries + 1))
done
kill -TERM "$offscreen" 2>/dev/null
wait "$offscreen"
rc=$?
if [ -z "$waiting" ]; then
  echo "FAIL offscreen chosen: the program never waited in its event loop (it ended with $rc)," \
    "stderr:"
  cat "$out/stderr"
  failures=$((failures + 1))
elif [ "$rc" -ne 143 ]; then
  echo "FAIL offscreen chosen: ended with SIGTERM, the program exited with $rc, stderr:"
  cat "$out/stderr"
  failures=$((failures + 1))
else
  echo "ok   offscreen chosen: the program runs its event loop until it is ended"
fi

# An X server that is there but refuses this client: it wants a cookie the client lacks.
m=$((n + 1))
while [ -e "/tmp/.X11-unix/X$m" ]; do m=$((m + 1)); done
xauth -q -i -f "$out/cookies" add ":$m" . "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" 2>/dev/null
Xvfb ":$m" -auth "$out/cookies" -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$out"' EXIT
tries=0
while [ ! -e "/tmp/.X11-unix/X$m" ] && [ "$tries" -lt 100 ]; do
  sleep 0.05
  tries=$((tries + 1))
done
# The X library says its own word about the cookie first; what matters is no abort and
# the program's line last.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$m" XAUTHORITY="$out/no-cookies" "$exe" \
  >"$out/stdout" 2>"$out/stderr" </dev/null
rc=$?
if [ "$rc" -ne 1 ] || ! tail -n 1 "$out/stderr" | grep -q '^array-loops: '; then
  echo "FAIL X server refusing the client: exit code $rc, stderr:"
  cat "$out/stderr"
  failures=$((failures + 1))
else
  echo "ok   X server refusing the client: exit $rc: $(tail -n 1 "$out/stderr")"
fi
kill "$server" 2>/dev/null

[ "$failures" -eq 0 ]
