#!/usr/bin/env bash
# Wall time from launching the game to its main window mapped on an X display, over several runs.
# Usage (needs xvfb and x11-utils): xvfb-run -a bench/startup_process.sh [build/bin/pekorina] [runs]
set -u
game=${1:-build/bin/pekorina}
runs=${2:-7}
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$game" 2>/dev/null &
  pid=$!
  until xwininfo -name "ペコリナ！ Ver1.02" 2>/dev/null | grep -q IsViewable; do sleep 0.005; done
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
  sleep 1
  rss=$(ps -o rss= -p "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "start-up to window shown, ms: $(echo $sorted)"
echo "median: $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms; resident at idle: $((rss / 1024)) MiB"
