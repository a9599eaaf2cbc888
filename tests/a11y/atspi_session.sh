#!/bin/bash
# Runs one command inside a desktop session of its own, as a screen reader would find it: a
# virtual X display, a session D-Bus and the AT-SPI accessibility bus with its registry.
#   atspi_session.sh <command> [arguments...]
# The command sees DISPLAY, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR of that session and
# has ATSPI_SESSION_LIMIT seconds (default 60) before it is ended. Every process started here,
# the command's own included, ends with the script, whatever way it ends.
set -u

limit="${ATSPI_SESSION_LIMIT:-60}"
work="$(mktemp -d)"
groups=()

cleanup() {
  for group in "${groups[@]}"; do
    kill -TERM -- "-$group" 2>/dev/null
  done
  for _ in $(seq 20); do
    alive=0
    for group in "${groups[@]}"; do
      kill -0 -- "-$group" 2>/dev/null && alive=1
    done
    [ "$alive" -eq 0 ] && break
    sleep 0.1
  done
  for group in "${groups[@]}"; do
    kill -KILL -- "-$group" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
  echo "atspi_session: $1" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 1
}

# Waits up to five seconds for a check to pass.
await() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starts a helper in a process group of its own, so that what it starts in turn (the
# accessibility bus and the registry it activates) ends with it.
start() {
  local log="$1"
  shift
  setsid "$@" </dev/null >>"$work/$log" 2>&1 &
  groups+=("$!")
}

for tool in Xvfb xdpyinfo dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || fail "$tool is missing (see scripts/debian-packages.txt)"
done

mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
unset WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS

# A display number of its own, far above the ones that servers choosing their own number
# take: two servers probing the same number at once can break each other's sockets.
display_works() { xdpyinfo -display "$1" >/dev/null 2>&1; }
DISPLAY=
for _ in 1 2 3 4 5; do
  candidate=":$((1000 + RANDOM % 29000))"
  [ -e "/tmp/.X${candidate#:}-lock" ] && continue
  # -noreset: a server resets when its last client leaves, and refuses clients meanwhile.
  start xvfb.log Xvfb "$candidate" -screen 0 1280x1024x24 -nolisten tcp -noreset
  if await display_works "$candidate"; then
    DISPLAY="$candidate"
    break
  fi
  kill -TERM -- "-${groups[-1]}" 2>/dev/null
done
[ -n "$DISPLAY" ] || fail "Xvfb did not start"
export DISPLAY

start session-bus.log dbus-daemon --session --nofork --nopidfile --print-address=6 6>"$work/bus"
await test -s "$work/bus" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS

bus_has() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
start a11y-bus.log /usr/libexec/at-spi-bus-launcher --launch-immediately
await bus_has org.a11y.Bus || fail "the accessibility bus did not start"

# The command gets a group of its own too, so a program it leaves running is ended as well.
setsid timeout --kill-after=5 "$limit" "$@" </dev/null &
command_group=$!
groups+=("$command_group")
wait "$command_group"
status=$?
[ "$status" -eq 124 ] && echo "atspi_session: the command ran longer than $limit s" >&2
[ "$status" -ne 0 ] && fail "the command ended with $status on $DISPLAY"
exit 0
