#!/usr/bin/env bash
# Runs every benchmark and prints the figures: ./bench/run.sh [build dir]
# Builds what it needs in the given build dir (default: build) and starts its own Xvfb;
# the web page (ARRAY_LOOPS_WEB_PAGE, default build-web/array-loops.html) runs in headless
# Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" -j "$(nproc)" --target array-loops bare_window text_window startup_probe \
  startup_phases step_cost pacing core_steps run_memory speech_texts own_program >/dev/null

display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
export DISPLAY="$display"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "$(uname -sr), Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
/usr/bin/python3 "$root/bench/startup.py" "$build/bench/startup_probe" "$build/bench/bare_window" \
  "$build/bench/text_window" "$build/ui/array-loops" 20
echo "start-up phases (one run):"
"$build/bench/startup_phases" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/step_cost" 20 2>/dev/null
"$build/bench/core_steps" --benchmark_min_time=0.2 2>/dev/null | grep -E "^BM_|^-|Benchmark"
"$build/bench/pacing" 25 2>/dev/null
# Showing a learner's program: the corpus' programs, the longest ready one and 10,000 steps.
"$build/bench/own_program" "$root"/tests/corpus/run/*.pas 2>/dev/null | grep -E "^BM_|^-|Benchmark"
QT_QPA_PLATFORM=offscreen "$build/bench/run_memory" 2>/dev/null
# The web page in headless Chromium: weight, first frame, step cost, pacing.
page="${ARRAY_LOOPS_WEB_PAGE:-$root/build-web/array-loops.html}"
if [ -f "$page" ]; then
  /usr/bin/python3 "$root/bench/web_page.py" "$page" 20
  /usr/bin/python3 "$root/bench/page_memory.py" "$page"
  /usr/bin/python3 "$root/bench/page_own_program.py" "$page" 20
fi
# The announcements with espeak-ng's Russian voice, a manual run and 20 s of Auto: the
# core's texts, and the page's live region when the page is built.
if [ -f "$page" ]; then
  /usr/bin/python3 "$root/bench/speech.py" "$build/bench/speech_texts" 20 "$page"
else
  /usr/bin/python3 "$root/bench/speech.py" "$build/bench/speech_texts" 20
fi
if [ ! -f "$page" ]; then
  echo "web page: $page is not built; ./dev.sh web builds it"
fi
