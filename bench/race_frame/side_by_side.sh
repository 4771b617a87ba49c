#!/bin/bash
# The race frame beside a peer game's: our drag race at Low and at Ultra, and SuperTuxKart's
# race (hacienda, two karts) at its plainest settings and at its defaults, one after another
# in one Xvfb, both without network. Each process's frames are counted at the swap of its main
# loop by a preloaded meter (swap_meter.c), which also reads the processor time of all its
# threads and of the swapping thread, and its resident memory. Prints one table.
#
#   bench/race_frame/side_by_side.sh [--size WxH] [--build DIR] [--display N] [--rain]
#
# Software rendering stands in for a weak device: both games draw through Mesa's llvmpipe with
# the same number of raster threads (LP_NUM_THREADS, 3 unless set). The frame rate depends on
# what else the machine runs; the processor time per frame much less so. Needs the release
# build (`cmake --build --preset release --target strevo`) and the bench's own packages
# (`tools/install-packages bench/race_frame/packages.txt`).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
size=1280x720
build="$root/build/release"
display=97
rain=0
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --display) display=$2; shift 2 ;;
    --rain) rain=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
peer=/usr/games/supertuxkart
for need in "$build/strevo" "$peer" /usr/bin/Xvfb cc; do
  command -v "$need" >/dev/null 2>&1 || [ -x "$need" ] || {
    echo "missing: $need (tools/install-packages bench/race_frame/packages.txt installs the peer)" >&2
    exit 1
  }
done
export LP_NUM_THREADS=${LP_NUM_THREADS:-3}

work=$(mktemp -d /tmp/strevo-side-by-side.XXXXXX)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/swap_meter.so" "$root/bench/race_frame/swap_meter.c" -ldl
w=${size%x*}
h=${size#*x}
Xvfb ":$display" -screen 0 "$((w + 64))x$((h + 64))x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=":$display"

# Without network: a fresh network namespace when we may make one, else as it is.
offline=()
if unshare -n true 2>/dev/null; then offline=(unshare -n); fi

# Runs a command with the meter; windows of 3 s after a 4 s start.
metered() {
  local out=$1
  shift
  SWAP_METER_OUT="$out" SWAP_METER_SKIP=4 SWAP_METER_WINDOW=3 LD_PRELOAD="$work/swap_meter.so" \
    "${offline[@]}" "$@"
}

# The median window of a meter file: "cpu_ms fps main_ms rss_mib".
median() {
  [ -s "$1" ] || { echo "- - - -"; return; }
  sort -t' ' -k8,8n "$1" | awk '{ a[NR] = $0 } END { split(a[int((NR + 1) / 2)], f, " ");
    printf "%s %s %s %s\n", f[8], f[6], f[10], f[12] }'
}

ours() {
  local level=$1 out="$work/ours-$1.meter"
  local test="FPSPerformanceTest.${level}NoRain"
  [ "$rain" = 1 ] && test="FPSPerformanceTest.${level}PlusRain"
  # Only the race windows count: the meter starts with the first frame of the scene load.
  STREVO_ASSETS="$root/assets" metered "$out" timeout -k 10 600 "$build/strevo" --test "$test" \
    --runner performance --size "$size" --data-dir "$work/data-$level" >"$work/ours-$level.log" 2>&1 || true
  # The scenario's own figure of the race window, and a word when the scenario failed (a very
  # slow frame can outlast its waits): the meter's figure then comes from the start line.
  grep 'ms of processor time a frame' "$work/ours-$level.log" | tail -1 | sed 's/.*: /  race window: /' >&2 || true
  grep -q 'Single test passed' "$work/ours-$level.log" || echo "  $test failed: see the start line" >&2
  median "$out"
}

theirs() {
  local name=$1 out="$work/peer-$1.meter"
  shift
  mkdir -p "$work/home-$name"
  HOME="$work/home-$name" metered "$out" timeout -k 10 240 "$peer" -R --track=hacienda --numkarts=2 \
    --screensize="$size" --profile-time=15 "$@" >"$work/peer-$name.log" 2>&1 &
  local pid=$!
  # Without a window manager nothing gives the window focus, and an unfocused game may idle.
  while kill -0 "$pid" 2>/dev/null; do
    sleep 2
    for id in $(xdotool search --name SuperTuxKart 2>/dev/null); do
      xdotool windowfocus "$id" 2>/dev/null || true
    done
  done
  wait "$pid" || true
  median "$out"
}

plain=(--disable-dynamic-lights --disable-glow --disable-bloom --disable-light-shaft --disable-dof
       --disable-particles --disable-motion-blur --disable-mlaa --disable-ssao --shadows=0
       --anisotropic=0 --disable-hd-textures --disable-animated-characters)

echo "Race frame at $size, llvmpipe with $LP_NUM_THREADS raster threads; load: $(cut -d' ' -f1-3 /proc/loadavg)"
read -r ol_cpu ol_fps ol_main ol_rss < <(ours Low)
read -r pl_cpu pl_fps pl_main pl_rss < <(theirs plain "${plain[@]}")
read -r ou_cpu ou_fps ou_main ou_rss < <(ours Ultra)
read -r pd_cpu pd_fps pd_main pd_rss < <(theirs default)

row() {
  # level, ours (cpu fps main rss), peer's name, peer (cpu fps main rss)
  local ratio
  ratio=$(awk -v a="$2" -v b="$7" 'BEGIN { if (b + 0 > 0) printf "%.2f", a / b; else print "-" }')
  printf "%-6s %8s %6s %8s %6s | %-8s %8s %6s %8s %6s | %5s\n" "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$8" "$9" "${10}" "$ratio"
}
printf "%-6s %8s %6s %8s %6s | %-8s %8s %6s %8s %6s | %5s\n" level "cpu ms" fps "main ms" MiB peer "cpu ms" fps "main ms" MiB ratio
row Low "$ol_cpu" "$ol_fps" "$ol_main" "$ol_rss" plain "$pl_cpu" "$pl_fps" "$pl_main" "$pl_rss"
row Ultra "$ou_cpu" "$ou_fps" "$ou_main" "$ou_rss" default "$pd_cpu" "$pd_fps" "$pd_main" "$pd_rss"
echo "cpu ms: processor time per frame over all threads; main ms: of the thread that swaps;"
echo "MiB: resident memory; ratio: ours over the peer's processor time per frame (goal: 0.5 or less)."
