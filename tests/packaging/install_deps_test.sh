#!/usr/bin/env bash
# scripts/install-deps.sh on a fresh Debian 12 as seen through stand-ins for dpkg, dpkg-query,
# apt-get and sudo: a package named with an architecture it lacks (wine32:i386) makes it add
# that architecture, and say so, before apt-get update and the install; with everything
# installed it does nothing.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/scripts"
cp "$script" "$work/scripts/install-deps.sh"
printf '%s\n' "# a list" cmake "wine32:i386  # 32-bit Wine" wine64 > "$work/scripts/debian-packages.txt"
log="$work/calls"
: > "$log"
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s"\n[ "%s" = sudo ] && exec "$@"\nexit 0\n' \
    "$tool" "$log" "$tool" > "$work/bin/$tool"
done
# dpkg: amd64, and the foreign architectures added so far.
cat > "$work/bin/dpkg" <<STUB
#!/bin/sh
case "\$1" in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$work/foreign" 2>/dev/null ;;
  --add-architecture) echo "dpkg --add-architecture \$2" >> "$log"; echo "\$2" >> "$work/foreign" ;;
esac
STUB
# dpkg-query: what is installed, one name a line.
cat > "$work/bin/dpkg-query" <<STUB
#!/bin/sh
for last; do :; done
grep -qx "\$last" "$work/installed" 2>/dev/null && printf 'install ok installed' && exit 0
exit 1
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH"
failed=0
expect() {  # what, condition...
  local what="$1"
  shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}

echo cmake > "$work/installed"
out="$("$work/scripts/install-deps.sh")"
echo "$out"
expect "the i386 architecture is added" grep -q "^dpkg --add-architecture i386$" "$log"
expect "and said so" grep -q "Adding the i386 architecture" <<<"$out"
expect "before apt-get update" test "$(grep -n 'add-architecture' "$log" | cut -d: -f1)" -lt \
  "$(grep -n 'update' "$log" | cut -d: -f1)"
expect "the missing packages installed, architecture and all" \
  grep -q "install -y -qq --no-install-recommends wine32:i386 wine64$" "$log"
expect "what is installed is left alone" bash -c "! grep -q 'install.* cmake' '$log'"

# Everything installed: nothing run.
printf '%s\n' cmake wine32:i386 wine64 > "$work/installed"
: > "$log"
"$work/scripts/install-deps.sh"
expect "nothing to do when everything is installed" test ! -s "$log"
exit "$failed"
