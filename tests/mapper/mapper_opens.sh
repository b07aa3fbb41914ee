#!/bin/bash
# Mapper itself opens what glbtool writes: our example library and every
# installed symbol set carried through our reader and writer. Each file is
# opened in a Mapper of its own under a private Xvfb; the file passes when
# Mapper's main window shows it and no other Mapper window (its warning and
# error boxes, "Warning — OpenOrienteering Mapper") is open after a short
# wait. Exit 77 (skipped) when Mapper or Xvfb is missing.
set -u
GLBTOOL=$1
EXAMPLE=$2
WORK=$3
SETS="/usr/share/openorienteering-mapper/symbol sets"

command -v Mapper >/dev/null && command -v Xvfb >/dev/null && command -v xwininfo >/dev/null || {
    echo "Mapper, Xvfb or xwininfo is not installed"
    exit 77
}
rm -rf "$WORK" && mkdir -p "$WORK/home" "$WORK/files" || exit 1
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_RUNTIME_DIR="$WORK/home"

"$GLBTOOL" convert "$EXAMPLE" "$WORK/files/Symbols.omap" 2>/dev/null || { echo "cannot export $EXAMPLE"; exit 1; }
if [ -d "$SETS" ]; then
    n=0
    while IFS= read -r -d '' set; do
        n=$((n + 1))
        "$GLBTOOL" convert "$set" "$WORK/files/set$n.omap" 2>/dev/null || { echo "cannot carry $set"; exit 1; }
    done < <(find "$SETS" -name '*.omap' -print0 | sort -z)
fi

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$WORK/display")"

# The titles of Mapper's top-level windows, one a line.
mapper_windows() {
    xwininfo -root -children 2>/dev/null | grep '("Mapper" "Mapper")' | sed 's/^[^"]*"\(.*\)": ("Mapper".*/\1/'
}

# 0 when Mapper shows the file and nothing else; prints the verdict.
# `settle`: how long to look for another window once the file shows (a
# warning comes up right after the file is read; a loaded machine is slow).
check_file() {
    local file=$1 settle=${2:-15} name pid shown others
    name=$(basename "$file")
    # On the X server, whatever platform the suite runs the rest on.
    QT_QPA_PLATFORM=xcb Mapper "$file" >"$WORK/$name.log" 2>&1 &
    pid=$!
    shown=0
    for _ in $(seq 600); do
        if mapper_windows | grep -qF "$name — "; then shown=1; break; fi
        sleep 0.1
    done
    others=""
    for _ in $(seq "$settle"); do
        sleep 0.1
        others=$(mapper_windows | grep -vF "$name — ")
        [ -n "$others" ] && break
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$shown" != 1 ] || [ -n "$others" ]; then
        echo "FAIL $name: main window shown=$shown; other windows: ${others:-none}"
        return 1
    fi
    echo "ok   $name"
}

failed=0
for file in "$WORK"/files/*.omap; do
    check_file "$file" || failed=1
done
# The check itself: a file with a miscounted colour list makes Mapper warn.
sed 's/<colors count="[0-9]*"/<colors count="999"/' "$WORK/files/Symbols.omap" >"$WORK/control.omap"
if check_file "$WORK/control.omap" 300 >/dev/null; then
    echo "FAIL: Mapper's warning about control.omap was not seen"
    failed=1
fi
exit $failed
