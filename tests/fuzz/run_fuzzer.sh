#!/usr/bin/env bash
# Builds the fuzzer of the reader and tracer with clang (libFuzzer, ASan, UBSan) into BUILD_DIR
# and runs it for SECONDS, started from the corpus's programs and texts to refuse, the ready
# programs and the corpus that earlier runs in BUILD_DIR kept. An EXTRA_CORPUS_DIR is read too
# and gets the inputs this run finds. Fails on a crash, a leak, a sanitizer's report, a broken
# promise of language.h, an input that takes more than a second or memory past 256 MB; it
# says where the input that does it was written, and a smaller one beside it.
#   tests/fuzz/run_fuzzer.sh BUILD_DIR [SECONDS] [EXTRA_CORPUS_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS] [EXTRA_CORPUS_DIR]" >&2
  exit 2
fi
mkdir -p "$1"
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
extra="${3:-}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "$0: SECONDS must be a whole number above 0, not '$seconds'" >&2
  exit 2
fi
if ! command -v clang++ >/dev/null; then
  echo "$0: clang++ is missing; scripts/install-deps.sh installs it" >&2
  exit 1
fi

cmake -S "$here/project" -B "$build/cmake" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build/cmake" -j "$(nproc)"
fuzzer="$build/cmake/lang_fuzzer"

# The seeds: committed sources only, gathered afresh so that a program taken out of the
# corpus is gone from them too.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
"$build/cmake/ready_seeds" "$seeds"
python3 "$here/table_seeds.py" "$seeds" ||
  echo "$0: warning: no seeds from tests/corpus/errors.txt, which table_seeds.py could not read" >&2
while IFS= read -r -d '' file; do
  relative="${file#"$root"/}"
  cp "$file" "$seeds/${relative//\//_}"
done < <(find "$root/tests/corpus" -type f -name '*.pas' -print0)
echo "seeds: $(find "$seeds" -type f | wc -l) programs"

corpus="$build/corpus"
mkdir -p "$corpus"
corpora=("$corpus" "$seeds")
if [ -n "$extra" ]; then
  mkdir -p "$extra"
  extra="$(cd "$extra" && pwd)"
  # libFuzzer writes what it finds into the first folder only; the working corpus gets it
  # afterwards.
  corpora=("$extra" "$corpus" "$seeds")
fi
artifacts="$build/artifacts/$(date -u +%Y%m%dT%H%M%SZ)-$$"
mkdir -p "$artifacts"
log="$build/last-run.log"

options=(-timeout=1 -rss_limit_mb=256 -max_len=24000 -detect_leaks=1
  -dict="$here/pascal.dict" -artifact_prefix="$artifacts/")
# ASan's quarantine of freed memory alone would fill 256 MB; a smaller one still catches a use
# after free of anything freed within the last few thousand inputs.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:quarantine_size_mb=32"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="print_suppressions=0"
echo "fuzzing for $seconds s: $fuzzer ${options[*]} ${corpora[*]}"
status=0
"$fuzzer" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 "${corpora[@]}" \
  </dev/null 2>&1 | tee "$log" || status=$?

if [ -n "$extra" ]; then
  find "$extra" -maxdepth 1 -type f -exec cp -n -t "$corpus" {} +
fi
echo "corpus: $(find "$corpus" -maxdepth 1 -type f | wc -l) inputs in $corpus; the log in $log"

found=()
while IFS= read -r -d '' file; do
  found+=("$file")
done < <(find "$artifacts" -maxdepth 1 -type f ! -name '*.min' ! -name '*.log' -print0 | sort -z)
if [ "$status" -eq 0 ] && [ ${#found[@]} -eq 0 ]; then
  rmdir "$artifacts"
  echo "fuzz: nothing found in $seconds s"
  exit 0
fi

echo "fuzz: FAILED (libFuzzer's exit status $status)" >&2
# What an input breaks, as the sanitizers and the promises say it, without the sizes of a leak.
failure_of() {  # input
  "$fuzzer" -timeout=1 -rss_limit_mb=256 -detect_leaks=1 "$1" </dev/null 2>&1 |
    grep -E 'broken promise|^SUMMARY:' |
    sed -E 's/[0-9]+ byte\(s\) leaked in [0-9]+ allocation\(s\)/a leak/' || true
}
# A smaller input that fails the same way, by libFuzzer's steps of -minimize_crash taken one at
# a time: left to itself it takes any failure it meets on the way to a smaller input.
minimize() {  # input
  local input="$1" want small="$1.smaller" misses=0
  want="$(failure_of "$input")"
  cp "$input" "$input.min"
  for _ in $(seq 20); do
    rm -f "$small"
    "$fuzzer" -timeout=1 -rss_limit_mb=256 -detect_leaks=1 -minimize_crash_internal_step=1 \
      -max_total_time=5 -exact_artifact_path="$small" "$input.min" </dev/null \
      >>"$input.min.log" 2>&1 || true
    if [ -s "$small" ] && [ "$(stat -c %s "$small")" -lt "$(stat -c %s "$input.min")" ] &&
      [ "$(failure_of "$small")" = "$want" ]; then
      mv "$small" "$input.min"
      misses=0
    else
      misses=$((misses + 1))
      [ "$misses" -lt 3 ] || break
    fi
  done
  rm -f "$small"
  if cmp -s "$input" "$input.min"; then
    rm "$input.min"
    return
  fi
  echo "fuzz: a smaller one that fails the same way ($(stat -c %s "$input.min") of" \
    "$(stat -c %s "$input") bytes): $input.min" >&2
}
for input in "${found[@]}"; do
  echo "fuzz: the input that fails: $input" >&2
  minimize "$input"
  echo "fuzz: run it again with: $fuzzer $input" >&2
done
if [ ${#found[@]} -eq 0 ]; then
  echo "fuzz: libFuzzer wrote no input; see $log" >&2
fi
exit 1
