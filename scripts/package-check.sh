#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh, reusing build/) and checks it
# as a user's machine would take it:
#   - apt can install it from Debian's archive (a simulated apt-get install),
#     and every library its programs link comes from a package it depends on
#     (directly or through those packages' own dependencies);
#   - unpacked into a fresh root, the programs start from there and find their
#     data (the editor opens a library given as a plain argument);
#   - the desktop entry is valid, a .glb file and a renamed library get our
#     file type, whose default application is the editor;
#   - the registered thumbnailer draws the example and refuses a damaged one;
#   - every manual page renders without a warning and glbtool's names every
#     command.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "package-check: $*" >&2; exit 1; }
ok() { echo "package-check: ok: $*"; }

work=$(mktemp -d)
editor_pid=""
cleanup() {
  if [ -n "$editor_pid" ]; then kill "$editor_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

deb=$(OUT_DIR="$work" bash scripts/package.sh | tail -n 1)
[ -f "$deb" ] || fail "no package was made"
version=$(dpkg-deb -f "$deb" Version)
case "$(basename "$deb")" in
  "glyphsmith_${version}_$(dpkg --print-architecture).deb") ok "made $(basename "$deb")" ;;
  *) fail "unexpected package name $(basename "$deb")" ;;
esac

# --- Dependencies -------------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package names no dependencies"
echo "package-check: Depends: $depends"
# Package names only: no versions, every alternative.
names=$(echo "$depends" | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/:any//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
if [ "$(id -u)" -eq 0 ]; then
  apt-get install --simulate -y "$deb" > "$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt cannot install the package"; }
  ok "apt-get can install it with its dependencies"
fi
# shellcheck disable=SC2086
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances $names 2>/dev/null | grep -v '^ ' | sed 's/[<>]//g' | sort -u > "$work/closure"
printf '%s\n' $names >> "$work/closure"

root="$work/root"
dpkg -x "$deb" "$root"
for program in glyphsmith glbtool updater; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is missing"
  ldd "$root/usr/bin/$program" > "$work/ldd" || fail "ldd $program failed"
  if grep -q "not found" "$work/ldd"; then cat "$work/ldd" >&2; fail "$program links a library that is not found"; fi
  for lib in $(awk '$2 == "=>" && $3 ~ /^\// {print $3}' "$work/ldd"); do
    real=$(readlink -f "$lib")
    owner=""
    for candidate in "$lib" "$real" "${lib#/usr}" "${real#/usr}" "/usr$lib" "/usr$real"; do
      owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "$program links $lib, which no package owns"
    grep -qx "$owner" "$work/closure" || fail "$program links $lib from $owner, which the package does not depend on"
  done
done
ok "every library the programs link comes from a named dependency"

# --- The unpacked programs and their data --------------------------------------
for f in usr/share/glyphsmith/Untitled.frf usr/share/glyphsmith/examples/Symbols.glb \
         usr/share/glyphsmith/cur/pick.cur usr/share/applications/glyphsmith.desktop \
         usr/share/mime/packages/glyphsmith-library.xml usr/share/thumbnailers/glyphsmith.thumbnailer \
         usr/share/icons/hicolor/scalable/apps/glyphsmith.svg usr/share/icons/hicolor/48x48/apps/glyphsmith.png \
         usr/share/man/man1/glyphsmith.1 usr/share/man/man1/glbtool.1 usr/share/man/man1/updater.1 \
         usr/share/doc/glyphsmith/README.md; do
  [ -f "$root/$f" ] || fail "$f is missing"
done
[ "$(ls "$root/usr/share/glyphsmith/cur"/*.cur | wc -l)" -eq 13 ] || fail "the 13 cursors are not all installed"
for program in glyphsmith glbtool; do
  said=$("$root/usr/bin/$program" --version)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said', the package is $version"
done
ok "the files are in place and both programs report version $version"

# The editor, started the way a file manager starts it, in a folder without
# its data: it loads the library (whose .bak copy shows it) with the cursors
# and sheet of the installation.
mkdir -p "$work/open" "$work/empty"
cp "$root/usr/share/glyphsmith/examples/Symbols.glb" "$work/open/My library.glb"
(cd "$work/empty" && exec env QT_QPA_PLATFORM=offscreen "$root/usr/bin/glyphsmith" "$work/open/My library.glb" \
   > "$work/editor.log" 2>&1) &
editor_pid=$!
for _ in $(seq 100); do
  [ -f "$work/open/My library.bak" ] && break
  kill -0 "$editor_pid" 2>/dev/null || break
  sleep 0.1
done
[ -f "$work/open/My library.bak" ] || { cat "$work/editor.log" >&2; fail "the editor did not open the library given as its argument"; }
kill "$editor_pid"; wait "$editor_pid" 2>/dev/null || true; editor_pid=""
ok "the installed editor opens a library given as a plain argument"

# --- Desktop entry and file type ------------------------------------------------
desktop-file-validate "$root/usr/share/applications/glyphsmith.desktop" || fail "desktop-file-validate found problems"
ok "the desktop entry is valid"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CONFIG_DIRS="$work/etc-xdg" XDG_DATA_DIRS="$root/usr/share:/usr/share"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID || true
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"
mime=application/x-glyphsmith-library
cp "$root/usr/share/glyphsmith/examples/Symbols.glb" "$work/library.glb"
cp "$root/usr/share/glyphsmith/examples/Symbols.glb" "$work/renamed.dat"
printf 'GISSYMBOLS\0\0\0\0' > "$work/older"
for f in library.glb renamed.dat older; do
  type=$(xdg-mime query filetype "$work/$f")
  [ "$type" = "$mime" ] || fail "xdg-mime calls $f '$type', not $mime"
done
default=$(xdg-mime query default "$mime")
[ "$default" = glyphsmith.desktop ] || fail "the default application of $mime is '$default'"
ok "xdg-mime knows libraries by name and by signature, and opens them with the editor"

# --- Thumbnailer ------------------------------------------------------------------
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/thumbnailers/glyphsmith.thumbnailer")
thumbnail() {  # thumbnail IN OUT SIZE: runs the registered command line
  local cmd=${exec_line//%i/\"$1\"}
  cmd=${cmd//%o/\"$2\"}
  cmd=${cmd//%s/$3}
  PATH="$root/usr/bin:$PATH" eval "$cmd"
}
thumbnail "$work/library.glb" "$work/thumb.png" 256 || fail "the thumbnailer failed on the example"
python3 - "$work/thumb.png" <<'PY' || fail "the thumbnail is not a 256 x 256 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", data[16:24]) == (256, 256)
PY
head -c 2000 "$work/library.glb" > "$work/damaged.glb"
if thumbnail "$work/damaged.glb" "$work/damaged.png" 128 2> "$work/thumb.err"; then
  fail "the thumbnailer accepted a damaged library"
fi
[ ! -e "$work/damaged.png" ] || fail "the thumbnailer left a picture of a damaged library"
ok "thumbnails: the example drawn, a damaged library refused ($(cat "$work/thumb.err"))"

# --- Manual pages -----------------------------------------------------------------
for page in "$root"/usr/share/man/man1/*.1; do
  warnings=$(LANG=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
for command in $("$root/usr/bin/glbtool" --help | awk '/^commands:/ {on = 1; next} on && !NF {exit} on {print $1}'); do
  grep -q "^\.SS $command\$" "$root/usr/share/man/man1/glbtool.1" || fail "man glbtool does not describe '$command'"
done
ok "the manual pages render without warnings and name every glbtool command"
