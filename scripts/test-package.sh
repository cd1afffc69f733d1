#!/usr/bin/env bash
# Installs the build into a scratch tree, packs it with `cpack -G DEB`, checks
# the package with dpkg-deb, and installs and removes it with dpkg in a
# scratch root of its own (the system's own package database is not touched).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { echo "test-package: $*" >&2; exit 1; }

# What a Debian system expects, below the prefix.
expected=(
  bin/wabenkarte
  share/man/man1/wabenkarte.1.gz
  share/applications/wabenkarte.desktop
  share/icons/hicolor/scalable/apps/wabenkarte.svg
  share/doc/wabenkarte/README.md
)

# cmake --install
DESTDIR="$scratch/dest" cmake --install "$build" --prefix /usr >/dev/null
for f in "${expected[@]}"; do
  [ -f "$scratch/dest/usr/$f" ] || fail "cmake --install did not put usr/$f"
done
"$scratch/dest/usr/bin/wabenkarte" --version | grep -q '^wabenkarte ' || fail "installed program does not run"
zcat "$scratch/dest/usr/share/man/man1/wabenkarte.1.gz" | grep -q '^\.SH EXIT STATUS' || fail "man page"
desktop-file-validate "$scratch/dest/usr/share/applications/wabenkarte.desktop"

# cpack -G DEB
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$scratch"/wabenkarte_*.deb)
dpkg-deb --info "$deb" >"$scratch/info"
grep -q '^ Package: wabenkarte$' "$scratch/info" || fail "package name"
grep -q '^ Depends: .*libsdl2' "$scratch/info" || fail "Depends lacks SDL2: $(grep Depends "$scratch/info")"
dpkg-deb --contents "$deb" >"$scratch/contents"
for f in "${expected[@]}"; do
  grep -q " \./usr/$f\$" "$scratch/contents" || fail "package lacks /usr/$f"
done

# dpkg -i and -r in a scratch root; the dependencies are the system's.
target="$scratch/root"
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates" "$target/var/lib/dpkg/triggers"
touch "$target/var/lib/dpkg/status"
dpkg=(dpkg --root="$target" --log=/dev/null --force-not-root --force-depends)
# (dpkg names the dependencies it skips on stderr; shown only on failure)
"${dpkg[@]}" -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -i"; }
for f in "${expected[@]}"; do
  [ -f "$target/usr/$f" ] || fail "dpkg -i did not install /usr/$f"
done
"$target/usr/bin/wabenkarte" --version >/dev/null || fail "packaged program does not run"
"${dpkg[@]}" -r wabenkarte >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log"; fail "dpkg -r"; }
left=$( (find "$target/usr" -type f 2>/dev/null || true) | head -5)
[ -z "$left" ] || fail "dpkg -r left files: $left"
if dpkg-query --root="$target" -W -f='${Status}' wabenkarte 2>/dev/null | grep -q 'install ok installed'; then
  fail "still registered after dpkg -r"
fi
echo "package $(basename "$deb"): installs and removes cleanly"
