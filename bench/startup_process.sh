#!/usr/bin/env bash
# Wall time from launching the game to its main window mapped on an X display, over several runs.
# Usage (needs xvfb and x11-utils):
#   xvfb-run -a -s -noreset bench/startup_process.sh [build/bin/pekorina] [runs]
# Without -noreset the X server resets whenever its last client goes, and the next run cannot
# connect; a client kept connected for the whole script covers that case too.
set -u
game=${1:-build/bin/pekorina}
runs=${2:-7}
limit_s=30  # a start that shows no window by then has failed
title="ペコリナ！ Ver1.02"

log=$(mktemp)
xprop -root -spy >/dev/null 2>&1 &
keeper=$!
trap 'kill "$keeper" 2>/dev/null; rm -f "$log"' EXIT

fail() {
  echo "run $1: $2" >&2
  sed 's/^/  /' "$log" >&2
  exit 1
}

times=()
for run in $(seq "$runs"); do
  start=$(date +%s%N)
  deadline=$((start + limit_s * 1000000000))
  "$game" 2>"$log" &
  pid=$!
  until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do
    kill -0 "$pid" 2>/dev/null || fail "$run" "the game ended before its window showed"
    if (($(date +%s%N) > deadline)); then
      kill "$pid"
      wait "$pid" 2>/dev/null
      fail "$run" "no window after $limit_s s"
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
  sleep 1
  rss=$(ps -o rss= -p "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "start-up to window shown, ms: $(echo $sorted)"
echo "median: $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms; resident at idle: $((rss / 1024)) MiB"
