#!/bin/bash
# The race frame's picture gate: renders the fixed race frames of the measured scenarios (the
# drag race by day and by night, at Low and at Ultra, on the start line and under way) in the
# release build and holds each against its reference picture in bench/race_frame/pictures/ by
# the structural similarity (SSIM) of the two, both scaled to 480x270 in grey. A change to the
# race frame may change pixels as long as every frame stays at or above the threshold.
#
#   bench/race_frame/picture_gate.sh [--display N] [--build DIR] [--levels Low,Ultra]
#                                    [--threshold SSIM] [--race-threshold SSIM]
#                                    [--keep DIR] [--update]
#
# --update writes the pictures of this run as the new references (after a change that is meant
# to change what a frame shows, judged by eye); --keep keeps this run's full-size pictures.
#
# The start line is the same picture every run (two runs of one build give an SSIM of 1.0000),
# so its threshold is 0.99: Ultra's start line held against Low's gives 0.97 by day and 0.90 by
# night, the whole frame blurred by one pixel 0.94 and 10% darker 0.73 to 0.38, while a blur
# drawn at a lower resolution changes only soft light. The picture under way is taken at the
# first frame past a fixed step of the race, and how many steps a frame spans depends on the
# machine's load: from one run to the next the camera's shake and the road have moved on (two
# runs of one build gave 0.78 to 0.96), so its threshold, 0.70, catches only a frame gone
# plainly wrong (black, shifted, burnt out); the start line holds the finer check.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build/release"
display=21
levels=Low,Ultra
threshold=0.99
race_threshold=0.70
keep=""
update=0
refs="$root/bench/race_frame/pictures"
while [ $# -gt 0 ]; do
  case "$1" in
    --display) display=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --threshold) threshold=$2; shift 2 ;;
    --race-threshold) race_threshold=$2; shift 2 ;;
    --keep) mkdir -p "$2"; keep=$(cd "$2" && pwd); shift 2 ;;
    --update) update=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
for need in "$build/strevo" /usr/bin/Xvfb cc convert; do
  command -v "$need" >/dev/null 2>&1 || [ -x "$need" ] || { echo "missing: $need" >&2; exit 1; }
done

work=$(mktemp -d /tmp/strevo-picture-gate.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -o "$work/ssim" "$root/bench/race_frame/ssim.c"
Xvfb ":$display" -screen 0 1344x784x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=":$display"

# The frames each level must give: the track, then the moment.
frames=(AmsterdamDay-start AmsterdamDay-race AmsterdamNight-start AmsterdamNight-race)
mkdir -p "$refs"
failed=0
for level in ${levels//,/ }; do
  shots="$work/shots-$level"
  timeout -k 10 2400 "$build/strevo" --test "FPSPerformanceTest.${level}NoRain" \
    --runner performance --size 1280x720 --screenshots "$shots" --data-dir "$work/data-$level" \
    >"$work/$level.log" 2>&1 || true
  grep -q 'Single test passed' "$work/$level.log" ||
    { echo "$level: the scenario failed (its log: $(tail -1 "$work/$level.log"))" >&2; failed=1; }
  for frame in "${frames[@]}"; do
    shot=$(find "$shots" -name "*-$frame.png" 2>/dev/null | sort | tail -1)
    ref="$refs/$level-$frame.png"
    if [ -z "$shot" ]; then
      echo "$level $frame: no picture" >&2
      failed=1
      continue
    fi
    [ -n "$keep" ] && cp "$shot" "$keep/$level-$frame.png"
    # The small grey picture the SSIM is taken on.
    convert "$shot" -resize 480x270\! -colorspace Gray -depth 8 "$work/small.png"
    if [ "$update" = 1 ]; then
      cp "$work/small.png" "$ref"
      echo "$level $frame: reference written"
      continue
    fi
    [ -f "$ref" ] || { echo "$level $frame: no reference picture $ref" >&2; failed=1; continue; }
    convert "$work/small.png" pgm:"$work/small.pgm"
    convert "$ref" -colorspace Gray -depth 8 pgm:"$work/ref.pgm"
    ssim=$("$work/ssim" "$work/small.pgm" "$work/ref.pgm" || true)
    limit=$threshold
    [[ "$frame" == *-race ]] && limit=$race_threshold
    if awk -v s="$ssim" -v t="$limit" 'BEGIN { exit !(s + 0 >= t + 0 && s != "") }'; then
      printf '%-5s %-22s SSIM %s  pass\n' "$level" "$frame" "$ssim"
    else
      printf '%-5s %-22s SSIM %s  FAIL (threshold %s)\n' "$level" "$frame" "$ssim" "$limit"
      failed=1
    fi
  done
done
exit "$failed"
