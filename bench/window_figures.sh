#!/usr/bin/env bash
# The window's speed figures against the emulated amplifier under a real X
# server: page switches, the EQ handle drag (step, repaint, CPU at 95 moves a
# second), the paint-event tables, start to first paint, memory and idle CPU.
# Run it before and after a change and compare the two folders' summaries.
#   bench/window_figures.sh [BUILD_DIR] [OUT_DIR]
# The machine may be shared: the load before and after is written down; with
# a load near the number of cores the figures spread and should be repeated.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
out="${2:-window-figures-$(date +%Y%m%d-%H%M%S)}"
mkdir -p "$out"
xvfb=(xvfb-run -a -s "-screen 0 1280x800x24")

echo "load before: $(uptime)" | tee "$out/load.txt"

"${xvfb[@]}" "$build/bench/bench_window" --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/bench_window.json" --benchmark_out_format=json \
  2>"$out/bench_window.log" | tee "$out/bench_window.txt"

"${xvfb[@]}" "$build/bench/bench_window" --paint-table 200 --rows 60 \
  >"$out/paint-tables.txt" 2>>"$out/bench_window.log"
grep -A2 '^== ' "$out/paint-tables.txt" | grep -v '^--$' || true

for i in 1 2 3 4 5; do
  "${xvfb[@]}" "$build/tests/gui/quendral_emulated" --first-paint 2>/dev/null | grep 'first paint'
done | tee "$out/first-paint.txt"

for i in 1 2 3; do
  "${xvfb[@]}" "$build/tests/gui/quendral_emulated" --idle 5 2>/dev/null | grep '^idle'
done | tee "$out/idle.txt"

echo "load after: $(uptime)" | tee -a "$out/load.txt"
echo "figures in $out"
