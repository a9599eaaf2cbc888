#!/usr/bin/env bash
# Pacing of automatic stepping in the Windows program under Wine: N ticks (25 unless given)
# of the real window with the real 1000 ms interval, each gap from the end of one step to the
# end of the next, against 1000 ms.
#   bench/wine_pacing.sh [build-win] [ticks]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
windows="${1:-$root/build-win}"
ticks="${2:-25}"
exec /usr/bin/python3 "$root/tests/windows/wine_session.py" "$windows/wineprefix-bench" \
  pacing "$windows" "$ticks"
