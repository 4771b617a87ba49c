#!/bin/bash
# The drift race's frame against the drag race's, both at the Low level in one Xvfb window of
# the same size: the quarter-mile test drive (`--scene TestDrive`) and the dock's free drift
# (`--scene DriftTestDrive`), each driven by keys (the drag car at full throttle with a shift
# every second and a half; the drift car at full throttle through handbrake flicks, so that it
# smokes and marks the road). Each run is counted at its swaps by the
# preloaded meter (swap_meter.c) over the same number of frames, after its load: processor time
# a frame over all threads and of the main thread, draw calls a frame, frame rate and resident
# memory, and the frame time's median and 95th percentile. Both draw uncapped (--uncapped), not
# held to the 60 frames a second of a normal window. Runs alternate, drag then drift, so that both meet the same load; the table ends with
# the medians and the ratio of drift over drag.
#
#   bench/race_frame/drift_beside_drag.sh [--size WxH] [--repeats N] [--frames N]
#                                         [--skip SECONDS] [--build DIR] [--display N]
#                                         [--pictures DIR]
#
# The drag race is on its way from about 9 s after the first frame to about 20 s; the counted
# frames should lie within it (at 20 frames a second the defaults count from 10 s to 16 s).
# --pictures keeps a picture of the screen at the start and at the end of each run's counted
# frames, to see that both are race frames.
# Needs the release build (`cmake --build --preset release --target strevo`), Xvfb and xdotool.
# The software renderer draws with LP_NUM_THREADS raster threads (3 unless set).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
size=1280x720
repeats=3
frames=120
skip=10
build="$root/build/release"
display=98
pictures=""
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --skip) skip=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --display) display=$2; shift 2 ;;
    --pictures) mkdir -p "$2"; pictures=$(cd "$2" && pwd); shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
for need in "$build/strevo" /usr/bin/Xvfb cc xdotool; do
  command -v "$need" >/dev/null 2>&1 || [ -x "$need" ] || { echo "missing: $need" >&2; exit 1; }
done
export LP_NUM_THREADS=${LP_NUM_THREADS:-3}

work=$(mktemp -d /tmp/strevo-drift-drag.XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/swap_meter.so" "$root/bench/race_frame/swap_meter.c" -ldl
Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=":$display"

# Keys go to the focused window. Without a window manager the game's window is focused by
# hand, once it is there: focusing it again and again makes the game see itself leave the
# foreground, which interrupts the race.
focus() {
  local id="" waited=0
  while [ -z "$id" ] && [ "$waited" -lt 60 ]; do
    id=$(xdotool search --name '^Strevo' 2>/dev/null | head -1) || true
    sleep 0.5
    waited=$((waited + 1))
  done
  [ -n "$id" ] && xdotool windowfocus "$id" 2>/dev/null || true
}
key() { xdotool "$@" 2>/dev/null || true; }

# The throttle is held from the start; the drag car shifts every second and a half once the
# race is on (a shift on the start line stalls it).
drive_drag() {
  focus
  key keydown w
  sleep 9
  while kill -0 "$game_pid" 2>/dev/null; do
    sleep 1.5
    key key space
  done
}

# The drift car runs down the start straight at full throttle and into the first bend on a
# handbrake flick to the right, caught with opposite lock; then a flick every two and a half
# seconds keeps it sliding, smoking and marking the road, wherever it has got to.
drive_drift() {
  focus
  key keydown w
  sleep 8.5
  while kill -0 "$game_pid" 2>/dev/null; do
    key keydown d keydown space
    sleep 0.5
    key keyup space
    sleep 0.15
    key keyup d keydown a
    sleep 0.8
    key keyup a
    sleep 1
  done
}

# One run of SCENE: prints the meter's line "cpu fps main rss draws median p95", or dashes.
run() {
  local tag=$1 scene=$2 drive=$3
  local data="$work/data-$tag"
  mkdir -p "$data"
  # The player's own choice of the Low level, so that the game does not choose one.
  printf '{"version": 1, "values": {"qualityLevel": {"int": 0}, "qualitySetted": {"int": 1}}}\n' \
    >"$data/preferences.json"
  SWAP_METER_OUT="$work/$tag.meter" SWAP_METER_SKIP=$skip SWAP_METER_FRAMES=$frames \
    SWAP_METER_STARTED="$work/$tag.started" \
    LD_PRELOAD="$work/swap_meter.so" timeout -k 5 300 "$build/strevo" --scene "$scene" \
    --uncapped --size "$size" --data-dir "$data" >"$work/$tag.log" 2>&1 &
  game_pid=$!
  sleep 2
  "$drive" &
  local driver=$!
  local waited=0 shot=0
  while [ ! -s "$work/$tag.meter" ] && [ "$waited" -lt 1400 ] && kill -0 "$game_pid" 2>/dev/null; do
    if [ -n "$pictures" ] && [ "$shot" = 0 ] && [ -e "$work/$tag.started" ]; then
      import -window root "$pictures/$tag-start.png" 2>/dev/null || true
      shot=1
    fi
    sleep 0.2
    waited=$((waited + 1))
  done
  [ -n "$pictures" ] && import -window root "$pictures/$tag-end.png" 2>/dev/null || true
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  wait "$driver" 2>/dev/null || true
  key keyup w keyup a keyup d keyup space
  grep -q 'Quality level' "$work/$tag.log" && echo "  $tag: the game chose its own level" >&2
  if [ -s "$work/$tag.meter" ]; then
    awk 'NR == 1 { print $8, $6, $10, $12, $14, $16, $18 }' "$work/$tag.meter"
  else
    echo "- - - - - - -"
  fi
}

fmt="%-6s %3s %5s | %7s %5s %11s %7s %6s %5s\n"
echo "Race frames at Low, $size, $frames frames after ${skip} s, llvmpipe with $LP_NUM_THREADS raster threads, $(nproc) cores"
printf "$fmt" race run load "cpu ms" fps "frame ms" "main ms" draws MiB
rows="$work/rows"
: >"$rows"
for i in $(seq 1 "$repeats"); do
  for race in drag drift; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    if [ "$race" = drag ]; then out=$(run "drag-$i" TestDrive drive_drag)
    else out=$(run "drift-$i" DriftTestDrive drive_drift); fi
    read -r cpu fps main rss draws med p95 <<<"$out"
    printf "$fmt" "$race" "$i" "$load" "$cpu" "$fps" "$med/$p95" "$main" "$draws" "$rss"
    echo "$race $cpu $fps $main $draws $med $p95" >>"$rows"
  done
done

median() {
  awk -v r="$1" -v c="$2" '$1 == r && $c != "-" { print $c + 0 }' "$rows" | sort -n |
    awk '{ v[NR] = $1 } END { if (!NR) { print "-"; exit }
      printf "%.4g", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo
for race in drag drift; do
  printf "%-6s median: %s ms a frame, %s ms on the main thread, %s draws a frame, frame time %s ms (95th percentile %s ms)\n" \
    "$race" "$(median "$race" 2)" "$(median "$race" 4)" "$(median "$race" 5)" "$(median "$race" 6)" \
    "$(median "$race" 7)"
done
awk -v a="$(median drift 2)" -v b="$(median drag 2)" -v c="$(median drift 4)" \
  -v d="$(median drag 4)" 'BEGIN { if (b + 0 > 0 && d + 0 > 0)
    printf "drift over drag: %.2f of the processor time, %.2f of the main thread (goal: 1.2 or less)\n", a / b, c / d }'
