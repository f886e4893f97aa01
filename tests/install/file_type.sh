#!/bin/sh
# The registration file's type as a desktop sees it once the game is installed: the installed
# type and desktop entry copied into a scratch data folder, its MIME database built there, and
# files ending in .prv and .PRV asked for their type.
# Usage: file_type.sh USR
set -eu
usr=$1
type=application/x-pekorina-registration
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/share/mime/packages" "$scratch/share/applications" "$scratch/files"
cp "$usr"/share/mime/packages/*.xml "$scratch/share/mime/packages/"
cp "$usr"/share/applications/*.desktop "$scratch/share/applications/"
update-mime-database "$scratch/share/mime" >/dev/null
fail=0
for name in チュウ.prv CHUU.PRV; do
    printf 'x/ 1/ 0\r\nv2\r\nAAAPAADUAAAAAABAAAFJAAFLAAAB\r\n' >"$scratch/files/$name"
    # GNOME's answer comes from GIO, which reads the shared MIME database in XDG_DATA_DIRS.
    got=$(XDG_DATA_DIRS=$scratch/share XDG_DATA_HOME=$scratch/none XDG_CURRENT_DESKTOP=GNOME \
        xdg-mime query filetype "$scratch/files/$name")
    [ "$got" = "$type" ] || { echo "$name: $got, expected $type"; fail=1; }
done
grep -qx "MimeType=$type;" "$scratch"/share/applications/*.desktop ||
    { echo "the desktop entry does not list $type"; fail=1; }
grep -q '^Exec=pekorina %F$' "$scratch"/share/applications/*.desktop ||
    { echo "the desktop entry does not take files"; fail=1; }
icon=$(echo "$type" | tr / -)
[ -f "$usr/share/icons/hicolor/32x32/mimetypes/$icon.png" ] || { echo "no icon $icon"; fail=1; }
[ "$fail" = 0 ] && echo "file type OK"
exit "$fail"
