#!/usr/bin/env bash
# ./dev.sh dist twice from the commit the tree is at, each in a checkout of its own in folders
# of different names and depths, under another umask, time zone, locale, clock and number of
# cores, and with a wrong SOURCE_DATE_EPOCH in the way: the two dist/ folders hold the same
# files, byte for byte, SHA256SUMS checks them, every time written into them is the commit's,
# neither folder's path is in any of them and the Debian package passes lintian. Then the
# second checkout with changes that are not committed gives files marked as such, the clean
# tree again gives the first bytes again, and a tree that is no git checkout at all is refused.
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
commit="$(git -C "$root" rev-parse HEAD)"
if [ -n "$(git -C "$root" status --porcelain)" ]; then
  echo "note: $root has changes that are not committed; this builds its commit $commit"
fi
version="$(sed -n 's/^set(ARRAY_LOOPS_VERSION \([0-9.]*\))$/\1/p' "$root/version.cmake")"
epoch="$(git -C "$root" log -1 --format=%ct "$commit")"
arch="$(dpkg --print-architecture)"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

checkout() {  # folder
  git init -q "$1"
  git -C "$1" fetch -q --depth 1 "file://$root" HEAD
  git -C "$1" checkout -q --detach FETCH_HEAD
  [ "$(git -C "$1" rev-parse HEAD)" = "$commit" ] || {
    echo "the checkout in $1 is not at $commit"
    exit 1
  }
}

dist() {  # folder, log, then the environment of the build as NAME=VALUE... and a command to run it
  local dir="$1" log="$2"
  shift 2
  local started=$SECONDS
  if ! (cd "$dir" && env "$@" ./dev.sh dist) >"$log" 2>&1 </dev/null; then
    tail -n 60 "$log"
    echo "FAIL: ./dev.sh dist in $dir failed (the whole log: $log)"
    exit 1
  fi
  echo "./dev.sh dist in $dir: $((SECONDS - started)) s"
}

listing() {  # dist folder
  (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort)
}

# The files themselves and what the packages hold, each a file in $2, for looking into.
unpack() {  # dist folder, into
  mkdir -p "$2/deb" "$2/msi"
  cp "$1"/*.html "$1"/*.exe "$2/"
  dpkg-deb --extract "$1"/*.deb "$2/deb"
  msiextract -C "$2/msi" "$1"/*.msi >/dev/null
}

one="$work/a/src"
two="$work/bbbb/cc/tree"
checkout "$one"
checkout "$two"
(umask 022 && dist "$one" "$work/one.log" TZ=UTC LC_ALL=C)
# The second on two cores, so with fewer jobs and in another order.
cores=0
[ "$(nproc)" -lt 3 ] || cores=0,1
(umask 077 && dist "$two" "$work/two.log" TZ=Pacific/Chatham LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=1 \
  taskset -c "$cores")

expected="$(printf '%s\n' SHA256SUMS "array-loops-$version-web.html" \
  "array-loops-$version-windows-32bit.exe" "array-loops-$version-windows-32bit.msi" \
  "array-loops_$version-1_$arch.deb" | LC_ALL=C sort)"
for dir in "$one" "$two"; do
  got="$(listing "$dir/dist")"
  [ "$got" = "$expected" ] || fail "$dir/dist holds"$'\n'"$got"$'\n'"instead of"$'\n'"$expected"
  (cd "$dir/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check in $dir/dist"
done
while read -r name; do
  cmp "$one/dist/$name" "$two/dist/$name" || fail "$name differs between the two builds"
done < <(listing "$one/dist")

# The times: the commit's, as the file's own readers show them.
when="$(TZ=UTC LC_ALL=C date -u -d "@$epoch" '+%a %b %e %T %Y')"
stamp="$(TZ=UTC LC_ALL=C i686-w64-mingw32-objdump -p "$one"/dist/*.exe | sed -n 's/^Time\/Date\s*//p')"
[ "$stamp" = "$when" ] || fail "the program's PE time stamp is '$stamp', not the commit's '$when'"
suminfo="$(TZ=UTC LC_ALL=C msiinfo suminfo "$one"/dist/*.msi)"
for field in Created "Last saved"; do
  grep -qx "$field: $when" <<<"$suminfo" ||
    fail "the installer's '$field' is not the commit's '$when':"$'\n'"$suminfo"
done
deb="$(echo "$one"/dist/*.deb)"
ar_times="$(TZ=UTC LC_ALL=C ar tv "$deb" | awk '{print $4, $5, $6, $7}' | sort -u)"
[ "$ar_times" = "$(LC_ALL=C date -u -d "@$epoch" '+%b %-d %H:%M %Y')" ] ||
  fail "the .deb's members are dated $ar_times"
for member in --fsys-tarfile --ctrl-tarfile; do
  times="$(dpkg-deb "$member" "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4, $5}' | sort -u)"
  owners="$(dpkg-deb "$member" "$deb" | tar -tv | awk '{print $2}' | sort -u)"
  [ "$times" = "$(date -u -d "@$epoch" '+%F %T')" ] || fail "the .deb's $member has times $times"
  [ "$owners" = root/root ] || fail "the .deb's $member has owners $owners"
done

# The package that is handed out is the one packed again, so Debian's checker judges it too.
cmake -DLINTIAN="$(command -v lintian || echo lintian-not-found)" -DDEB="$deb" \
  -P "$(dirname "$0")/check_lintian.cmake" >"$work/lintian.log" 2>&1 ||
  fail "lintian on $deb:"$'\n'"$(cat "$work/lintian.log")"

# No build folder in any file, packed or not.
unpack "$one/dist" "$work/unpacked"
if grep -rlaF -e "$work" -e "$root" "$work/unpacked"; then
  fail "the files above hold a build folder's path"
fi

# Changes that are not committed, tracked or not: every file says so in its name and in a note,
# and the installer is another package. The clean tree then gives the first files again.
package_code() { msiinfo suminfo "$1"/dist/*.msi | sed -n 's/^Revision number (UUID): //p'; }
clean_code="$(package_code "$one")"
for change in modified untracked; do
  case "$change" in
    modified) echo "A line that is not committed." >>"$two/README.md" ;;
    untracked) echo "Not in the commit." >"$two/notes.txt" ;;
  esac
  dist "$two" "$work/$change.log"
  grep -q "changes that are not committed" "$work/$change.log" ||
    fail "$change: ./dev.sh dist did not say the tree has changes"
  while read -r name; do
    case "$name" in
      SHA256SUMS | NOT-FROM-A-COMMIT.txt) ;;
      *-dirty[-_]*) ;;
      *) fail "$change: $name does not say it is not from a commit" ;;
    esac
  done < <(listing "$two/dist")
  grep -q "$([ "$change" = modified ] && echo README.md || echo notes.txt)" \
    "$two/dist/NOT-FROM-A-COMMIT.txt" 2>/dev/null || fail "$change: the note does not name the change"
  grep -q "NOT-FROM-A-COMMIT.txt" "$two/dist/SHA256SUMS" || fail "$change: SHA256SUMS leaves out the note"
  (cd "$two/dist" && sha256sum --quiet -c SHA256SUMS) || fail "$change: SHA256SUMS does not check"
  [ "$(package_code "$two")" != "$clean_code" ] || fail "$change: the installer kept the commit's package code"
  git -C "$two" checkout -q -- README.md
  rm -f "$two/notes.txt"
done
dist "$two" "$work/clean-again.log"
[ "$(listing "$two/dist")" = "$expected" ] || fail "the clean tree again gives"$'\n'"$(listing "$two/dist")"
while read -r name; do
  cmp "$one/dist/$name" "$two/dist/$name" || fail "$name from the clean tree again differs"
done < <(listing "$one/dist")

# Sources with no commit: refused, and nothing in dist/.
bare="$work/bare"
mkdir "$bare"
git -C "$root" archive "$commit" | tar -x -C "$bare"
if (cd "$bare" && GIT_CEILING_DIRECTORIES="$work" ./dev.sh dist) >"$work/bare.log" 2>&1 </dev/null; then
  fail "./dev.sh dist built files from sources that are no git checkout"
fi
grep -q "not a git checkout" "$work/bare.log" || fail "no git checkout: $(cat "$work/bare.log")"
[ ! -e "$bare/dist" ] || fail "no git checkout, and yet there is a dist/"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "dist/ is the same bytes from $commit in both folders"
