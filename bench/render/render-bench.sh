#!/usr/bin/env bash
# The game's frame cost in a window under Xvfb (no vsync), on Mesa's llvmpipe with three
# rasteriser threads, at 720 x 1280 and at the phone's own 1080 x 1920, on the largest shipped
# level: while the sponge slides and
# during the win spin at the 60 fps cap, uncapped while sliding, the first frame with a cold and a
# warm shader cache (at both sizes), and peak memory. Each condition runs three times (600 measured frames each)
# and the median is printed. The frames are drawn as the window draws them (only what changed
# since the back buffer's frame); the same conditions with FACADIA_FULL_REDRAW=1 (every frame
# drawn whole) follow for comparison. damaged_percent is the share of the screen drawn again;
# frame_ms is a frame's own wall time from its start until it is shown, interval_ms the time
# between frames shown (at the cap that is the cap's wait too, and how late its sleep wakes).
#
#   bench/render/render-bench.sh [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
if [ ! -x "$build/bench/render/facadia-render-bench" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target facadia-render-bench
fi
bench="$build/bench/render/facadia-render-bench"
export LP_NUM_THREADS=3 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy FACADIA_PREFS=memory

# run <label> <value name> <args...>: three runs, median of one figure
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
figure() { grep "^$1=" | cut -d= -f2; }
runs() {
  local out=()
  for i in 1 2 3; do out+=("$(xvfb-run -a -s "-screen 0 1200x2000x24" "$bench" --width "$width" --height "$height" "$@" 2>/dev/null)"); done
  printf '%s\n' "${out[@]}"
}

report() {
  local label=$1; shift
  local all; all=$(runs "$@")
  printf '%-24s' "$label"
  for name in cpu_ms_per_frame frame_ms_p99 interval_ms_p99 fps max_draw_calls damaged_percent peak_rss_mb; do
    printf ' %s=%s' "$name" "$(echo "$all" | figure "$name" | median)"
  done
  echo
}

for size in 720x1280 1080x1920; do
width=${size%x*} height=${size#*x}
echo "== render (median of 3 runs of 600 frames, ${size}, LP_NUM_THREADS=3, Xvfb)"
report "slide, 60 fps cap" --phase slide --fps 60
report "win spin, 60 fps cap" --phase spin --fps 60
report "slide, uncapped" --phase slide --fps 0
echo "== the same, every frame drawn whole (FACADIA_FULL_REDRAW=1)"
(
  export FACADIA_FULL_REDRAW=1
  report "slide, 60 fps cap" --phase slide --fps 60
  report "win spin, 60 fps cap" --phase spin --fps 60
  report "slide, uncapped" --phase slide --fps 0
)
done

cold=$(mktemp -d)
first() {
  MESA_SHADER_CACHE_DIR=$cold xvfb-run -a -s "-screen 0 1200x2000x24" "$bench" --width "$width" --height "$height" \
    --frames 1 --warmup 0 --settle 0 2>/dev/null | figure first_frame_ms
}
for size in 720x1280 1080x1920; do
  width=${size%x*} height=${size#*x}
  firsts=()
  for i in 1 2 3; do
    rm -rf "${cold:?}"/*
    firsts+=("$(first)")
  done
  printf 'first frame, cold cache, %-9s first_frame_ms=%s\n' "$size" "$(printf '%s\n' "${firsts[@]}" | median)"
  firsts=()
  for i in 1 2 3; do firsts+=("$(first)"); done
  printf 'first frame, warm cache, %-9s first_frame_ms=%s\n' "$size" "$(printf '%s\n' "${firsts[@]}" | median)"
done
rm -rf "$cold"
