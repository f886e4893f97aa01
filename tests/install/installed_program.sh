#!/bin/sh
# The installed pekorina itself, offscreen with a fresh home: it starts, makes the per-user
# folder, keeps running, and writes nothing under the installed tree.
# Usage: installed_program.sh USR
set -eu
usr=$1
scratch=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
listing() { (cd "$usr" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
mkdir "$scratch/home"
HOME=$scratch/home XDG_DATA_HOME=$scratch/data QT_QPA_PLATFORM=offscreen "$usr/bin/pekorina" &
pid=$!
tries=0
until [ -d "$scratch/data/pekorina" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "pekorina ended before its start-up was done"; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { echo "no per-user folder after 60 s"; exit 1; }
    sleep 0.1
done
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "pekorina ended on its own"; exit 1; }
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ "$before" = "$(listing)" ] || { echo "pekorina wrote under $usr"; exit 1; }
echo "pekorina ran from $usr"
