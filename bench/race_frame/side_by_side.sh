#!/bin/bash
# The race frame beside a peer game's: our drag race at Low and at Ultra, each run at the same
# time as SuperTuxKart's race (hacienda, two karts) at its plainest settings and at its
# defaults, both in one Xvfb and both without network, so that both suffer the same load.
# Each process's frames are counted at the swap of its main loop by a preloaded meter
# (swap_meter.c), which also reads the processor time of all its threads and of the swapping
# thread, and its resident memory. At each size and level one peer race loads once and keeps
# running while ours runs --repeats times beside it; its frames count only while ours runs.
# The table gives each run with the machine's load at its start, then the median and spread,
# each game's launch to its first frame (from its start to its first swap), and the headless
# drag race's speed (`BM_HeadlessDragRace/1` of the benchmarks built with the game that is
# measured, --build, or of the development build's when that one has none; --bench-build picks
# another). It ends with the goal table: each figure's
# median and spread, the ratio of ours to the peer's, and the goal, with the machine's load
# average at the start and at the end of the run.
#
#   bench/race_frame/side_by_side.sh [--sizes WxH,WxH] [--more-sizes] [--repeats N]
#                                    [--build DIR] [--bench-build DIR] [--assets DIR]
#                                    [--pictures DIR] [--display N] [--rain]
#                                    [--levels Low,Ultra] [--peer-wait SECONDS]
#                                    [--peer-home DIR] [--threads all,3]
#
# --sizes (default 1280x720) runs every level at each size; --more-sizes adds the Low rows at
# 1920x1080 and 1024x768.
#
# --assets runs our game on another copy of its assets (an earlier shader, say); --pictures
# keeps each of our runs' pictures of the cars on the start line, by day and by night.
#
# The peer has no sound device here: its audio library's null output stands in for one
# (ALSOFT_DRIVERS=null), so it neither fails to open a device nor makes sounds it cannot play.
# The peer's first load at its defaults converts its high-resolution textures into its cache and
# then filters its sky's light on the software renderer at every load (its log then ends with
# the importance sampling shader): minutes, and over ten minutes at a load of 50. That filtering
# is drawing, not compiling: its raster threads run the compiled shader, at the end on one thread
# only (the small pictures fit one tile), so neither the driver's shader cache nor more raster
# threads shorten it; at a load of 30 it had not ended after 50 minutes. None of its own settings
# leaves the filtering out while its advanced pipeline is on: its defaults already ask for the
# degraded image-based lighting (Degraded_IBL in its config.xml), and with --disable-ibl too it
# still filters (after 40 minutes at a load of 21 to 47, its raster threads still in the
# compiled shader, its main thread idle). Its plainest settings, which turn that pipeline off
# (--disable-dynamic-lights), never filter; at Ultra its race counts only on a quiet machine.
# That was with its anisotropic filtering at its default. With --anisotropic=0, as both of its
# settings here now have it, a first load with an empty home passes that filtering and counts
# its race within half a minute at a load of 40, its advanced pipeline and its degraded
# image-based lighting still on; without it the same load was still in that shader after two.
# Its home (settings and that cache) is kept in --peer-home, one folder per settings, so that
# only the first run pays for the conversion; ours waits until the peer's race counts, up to
# --peer-wait seconds.
#
# Software rendering stands in for a weak device: both games draw through Mesa's llvmpipe with
# the same number of raster threads. --threads lists the counts to run, each a number or "all"
# (the renderer's own choice, one for each core, which is the default); "all,3" runs every pair
# at both, and the tables give each count apart. Both games draw uncapped: ours runs its
# measured scenarios (--runner performance), which leave out the 60 frames a second that a
# normal window holds to; the frame time's median and 95th percentile show each window's
# frames beside its rate. The frame rate depends on what else the machine runs; the processor
# time per frame much less so. Needs the release
# build (`cmake --build --preset release --target strevo`) and the bench's own packages
# (`tools/install-packages bench/race_frame/packages.txt`).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
sizes=1280x720
more_sizes=""
repeats=3
build="$root/build/release"
bench_build=""
assets="$root/assets"
pictures=""
display=97
peer_wait=1800
peer_home="${XDG_CACHE_HOME:-$HOME/.cache}/strevo-side-by-side"
levels=Low,Ultra
threads=all
rain=0
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes | --size) sizes=$2; shift 2 ;;
    --repeats) repeats=$2; shift 2 ;;
    --more-sizes) more_sizes=1920x1080,1024x768; shift ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --bench-build) bench_build=$(cd "$2" && pwd); shift 2 ;;
    --assets) assets=$(cd "$2" && pwd); shift 2 ;;
    --pictures) mkdir -p "$2"; pictures=$(cd "$2" && pwd); shift 2 ;;
    --display) display=$2; shift 2 ;;
    --peer-wait) peer_wait=$2; shift 2 ;;
    --peer-home) peer_home=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --rain) rain=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
peer=/usr/games/supertuxkart
for need in "$build/strevo" "$peer" /usr/bin/Xvfb cc xdotool; do
  command -v "$need" >/dev/null 2>&1 || [ -x "$need" ] || {
    echo "missing: $need (tools/install-packages bench/race_frame/packages.txt installs the peer)" >&2
    exit 1
  }
done
for count in ${threads//,/ }; do
  [[ "$count" == all || "$count" =~ ^[1-9][0-9]*$ ]] ||
    { echo "--threads wants numbers or all, not $count" >&2; exit 2; }
done
# Sets the raster threads of both games: a number, or "all" for the renderer's own choice.
raster_threads() {
  if [ "$1" = all ]; then unset LP_NUM_THREADS; else export LP_NUM_THREADS=$1; fi
}

work=$(mktemp -d /tmp/strevo-side-by-side.XXXXXX)
xvfb_pid=""
peer_pid=""
cleanup() {
  [ -n "$peer_pid" ] && kill -KILL -- "-$peer_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/swap_meter.so" "$root/bench/race_frame/swap_meter.c" -ldl
# Each pair "size:level" that runs: every level at --sizes, then Low at --more-sizes.
pairs=()
for size in ${sizes//,/ }; do
  for level in ${levels//,/ }; do pairs+=("$size:$level"); done
done
for size in ${more_sizes//,/ }; do
  [[ ",$sizes," == *",$size,"* ]] || pairs+=("$size:Low")
done
# One screen wide enough for the two largest windows side by side.
max_w=0
max_h=0
for size in ${sizes//,/ } ${more_sizes//,/ }; do
  w=${size%x*}
  h=${size#*x}
  [ "$w" -gt "$max_w" ] && max_w=$w
  [ "$h" -gt "$max_h" ] && max_h=$h
done
Xvfb ":$display" -screen 0 "$((2 * max_w + 64))x$((max_h + 64))x24" -nolisten tcp \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=":$display"

# Without network: a fresh network namespace when we may make one, else as it is.
offline=()
if unshare -n true 2>/dev/null; then offline=(unshare -n); fi

# Runs a command with the meter; windows of 3 s after a start of SKIP seconds.
metered() {
  local out=$1 skip=$2
  shift 2
  SWAP_METER_OUT="$out" SWAP_METER_SKIP=$skip SWAP_METER_WINDOW=3 \
    SWAP_METER_FIRST="${out%.meter}.first" LD_PRELOAD="$work/swap_meter.so" "${offline[@]}" "$@"
}

# The median window of a meter file by processor time: "cpu_ms fps main_ms rss_mib
# frame_ms_median frame_ms_p95".
median() {
  [ -s "$1" ] || { echo "- - - - - -"; return; }
  sort -t' ' -k8,8n "$1" | awk '{ a[NR] = $0 } END { split(a[int((NR + 1) / 2)], f, " ");
    printf "%s %s %s %s %s %s\n", f[8], f[6], f[10], f[12], f[16] == "" ? "-" : f[16],
      f[18] == "" ? "-" : f[18] }'
}

# Keeps each game's window in its own half of the screen and the peer's focused: without a
# window manager nothing gives a window focus, and an unfocused game may idle. Runs until PID
# (the peer, which outlasts ours) ends.
arrange() {
  local pid=$1 w=$2
  while kill -0 "$pid" 2>/dev/null; do
    sleep 2
    for id in $(xdotool search --name '^Strevo' 2>/dev/null); do
      xdotool windowmove "$id" 0 0 2>/dev/null || true
    done
    for id in $(xdotool search --name SuperTuxKart 2>/dev/null); do
      xdotool windowmove "$id" "$((w + 32))" 0 2>/dev/null || true
      xdotool windowfocus "$id" 2>/dev/null || true
    done
  done
}

# Starts the peer's race NAME (with its ARGS) at SIZE and waits until its race is counting: its
# load can take minutes on the software renderer. Sets peer_pid and arrange_pid.
start_peer() {
  local tag=$1 size=$2 name=$3
  shift 3
  mkdir -p "$peer_home/home-$name"
  # In a session of its own, so that stop_peer ends the whole chain: the peer ignores SIGTERM.
  HOME="$peer_home/home-$name" ALSOFT_DRIVERS=null SWAP_METER_OUT="$work/peer-$tag.meter" SWAP_METER_SKIP=8 \
    SWAP_METER_WINDOW=3 SWAP_METER_FIRST="$work/peer-$tag.first" \
    LD_PRELOAD="$work/swap_meter.so" setsid "${offline[@]}" \
    timeout -k 10 3600 "$peer" -R --track=hacienda --numkarts=2 --screensize="$size" \
    --profile-time=3000 "$@" >"$work/peer-$tag.log" 2>&1 &
  peer_pid=$!
  arrange "$peer_pid" "${size%x*}" &
  arrange_pid=$!
  local waited=0
  while [ ! -s "$work/peer-$tag.meter" ] && [ "$waited" -lt "$peer_wait" ] &&
    kill -0 "$peer_pid" 2>/dev/null; do
    sleep 2
    waited=$((waited + 2))
  done
  if [ -s "$work/peer-$tag.meter" ]; then
    echo "  $tag: the peer's race counts after ${waited} s of loading" >&2
  else
    echo "  $tag: the peer's race did not start within ${waited} s (time-out --peer-wait $peer_wait s)" >&2
    # What it was doing: the last step of the log it keeps in its home (its standard output is
    # buffered), or of that output.
    local last log
    log=$(find "$peer_home/home-$name" -name stdout.log 2>/dev/null | head -1)
    last=$(sed 's/\x1b\[[0-9;]*m//g' "${log:-$work/peer-$tag.log}" | grep -v '^\s*$' | tail -1 |
      sed 's/^\[[^]]*\] *//' | cut -c1-140)
    echo "$tag $waited ${last:-its log is empty}" >>"$work/peer-unloaded"
  fi
}

stop_peer() {
  kill -KILL -- "-$peer_pid" 2>/dev/null || kill -KILL "$peer_pid" 2>/dev/null || true
  wait "$peer_pid" 2>/dev/null || true
  wait "$arrange_pid" 2>/dev/null || true
}

# One of our runs of LEVEL at SIZE beside the peer's race that is running: the peer's windows
# count only while ours runs. Prints "ours cpu fps main rss median p95" then "peer ...".
ours_beside() {
  local tag=$1 level=$2 size=$3 peer_tag=$4
  local test="FPSPerformanceTest.${level}NoRain"
  [ "$rain" = 1 ] && test="FPSPerformanceTest.${level}PlusRain"
  : >"$work/peer-$peer_tag.meter"
  local shots=()
  if [ -n "$pictures" ]; then
    mkdir -p "$pictures/$tag"
    shots=(--screenshots "$pictures/$tag")
  fi
  # Only the race windows count: the meter starts with the first frame of the scene load.
  # Ultra under load may take many minutes to load and run its two races.
  STREVO_ASSETS="$assets" metered "$work/ours-$tag.meter" 4 timeout -k 10 2400 \
    "$build/strevo" --test "$test" --runner performance --size "$size" "${shots[@]}" \
    --data-dir "$work/data-$tag" >"$work/ours-$tag.log" 2>&1 || true
  cp "$work/peer-$peer_tag.meter" "$work/peer-$tag.meter"
  # The scenario's own figure of the race window, and a word when it failed (a very slow frame
  # can outlast its waits): the meter's figure then comes from the start line.
  grep 'ms of processor time a frame' "$work/ours-$tag.log" | tail -1 |
    sed "s/.*: /  $tag race window: /" >&2 || true
  grep -q 'Single test passed' "$work/ours-$tag.log" || echo "  $test failed at $size" >&2
  echo "ours $(median "$work/ours-$tag.meter")"
  echo "peer $(median "$work/peer-$tag.meter")"
}

plain=(--disable-dynamic-lights --disable-glow --disable-bloom --disable-light-shaft --disable-dof
       --disable-particles --disable-motion-blur --disable-mlaa --disable-ssao --shadows=0
       --anisotropic=0 --disable-hd-textures --disable-animated-characters)

fmt="%-7s %-9s %-6s %3s %5s | %7s %5s %11s %7s %4s | %-7s %7s %5s %11s %7s %4s | %5s\n"
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Race frames side by side, llvmpipe with ${threads//,/ or } raster threads each (all: one a core), $(nproc) cores, uncapped"
echo "Load average at the start (1, 5, 15 min): $load_start ($(date -u '+%F %H:%M UTC'))"
printf "$fmt" threads size level run load "cpu ms" fps "frame ms" "main ms" MiB peer "cpu ms" \
  fps "frame ms" "main ms" MiB ratio
rows="$work/rows"
: >"$rows"
for count in ${threads//,/ }; do
  raster_threads "$count"
  for pair in "${pairs[@]}"; do
    size=${pair%%:*}
    level=${pair#*:}
    if [ "$level" = Low ]; then name=plain; args=("${plain[@]}"); else name=default; args=(--anisotropic=0); fi
    start_peer "$count-$size-$name" "$size" "$name" "${args[@]}"
    for run in $(seq 1 "$repeats"); do
      load=$(cut -d' ' -f1 /proc/loadavg)
      out=$(ours_beside "$count-$size-$level-$run" "$level" "$size" "$count-$size-$name")
      read -r _ o_cpu o_fps o_main o_rss o_med o_p95 < <(sed -n 1p <<<"$out")
      read -r _ p_cpu p_fps p_main p_rss p_med p_p95 < <(sed -n 2p <<<"$out")
      ratio=$(awk -v a="$o_cpu" -v b="$p_cpu" 'BEGIN { if (b + 0 > 0) printf "%.2f", a / b; else print "-" }')
      printf "$fmt" "$count" "$size" "$level" "$run" "$load" "$o_cpu" "$o_fps" "$o_med/$o_p95" \
        "$o_main" "$o_rss" "$name" "$p_cpu" "$p_fps" "$p_med/$p_p95" "$p_main" "$p_rss" "$ratio"
      fps_ratio=$(awk -v a="$o_fps" -v b="$p_fps" 'BEGIN { if (b + 0 > 0) printf "%.2f", a / b; else print "-" }')
      rss_ratio=$(awk -v a="$o_rss" -v b="$p_rss" 'BEGIN { if (b + 0 > 0) printf "%.2f", a / b; else print "-" }')
      echo "$size $level $o_cpu $o_fps $p_cpu $p_fps $ratio $o_rss $p_rss $fps_ratio $rss_ratio" \
        "$o_med $o_p95 $p_med $p_p95 $count" >>"$rows"
    done
    stop_peer
  done
done

summary() {
  # size level column -> "median (min-max)" over the runs at $count raster threads, or "-"
  # when no run gave the figure
  awk -v s="$1" -v l="$2" -v c="$3" -v t="$count" \
    '$1 == s && $2 == l && $16 == t && $c != "-" { print $c + 0 }' "$rows" |
    sort -n | awk '{ v[NR] = $1 } END { if (!NR) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      if (NR == 1) printf "%.4g", m; else printf "%.4g (%s-%s)", m, v[1], v[NR] }'
}
# Launch to the first frame: every run of ours, and each peer race's first load.
firsts() { cat "$work"/$1-*.first 2>/dev/null | sort -n | awk '{ v[NR] = $1 } END {
  if (!NR) { print "-"; exit } printf "%s s (%s-%s, %d)", v[int((NR + 1) / 2)], v[1], v[NR], NR }'; }
first_median() { cat "$work"/$1-*.first 2>/dev/null | sort -n |
  awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
bench_bin=""
for dir in ${bench_build:+"$bench_build"} "$build" "$root/build/dev"; do
  if [ -x "$dir/strevo_bench" ]; then bench_bin="$dir/strevo_bench"; break; fi
done
headless="not built"
headless_note="The headless drag race needs strevo_bench in ${bench_build:-$build or $root/build/dev}."
if [ -n "$bench_bin" ]; then
  bench_load=$(cut -d' ' -f1 /proc/loadavg)
  times=$("$bench_bin" --benchmark_filter='BM_HeadlessDragRace/1/' 2>/dev/null |
    grep -o 'times_real_time=[0-9.k]*' | head -1 | cut -d= -f2 || true)
  case "$times" in
    *k) times=$(awk -v t="${times%k}" 'BEGIN { printf "%.0f", t * 1000 }') ;;
    "") times="" ;;
    *) times=$(awk -v t="$times" 'BEGIN { printf "%.0f", t }') ;;
  esac
  headless="${times:+${times}x real time}"
  headless="${headless:-failed}"
  headless_note="The headless drag race ran at load $bench_load: $bench_bin."
fi
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

tfmt="| %-66s | %-26s | %-26s | %-18s | %-15s |\n"
row_pair() {
  # size level label goal: the processor time row, the frames-a-second row and the frame
  # time's median and 95th percentile
  local size=$1 level=$2 label=$3 goal_cpu=$4 goal_fps=$5
  printf "$tfmt" "$label: processor time a frame" "$(summary "$size" "$level" 5) ms" \
    "$(summary "$size" "$level" 3) ms" "$(summary "$size" "$level" 7)" "$goal_cpu"
  printf "$tfmt" "$label: frames a second" "$(summary "$size" "$level" 6)" \
    "$(summary "$size" "$level" 4)" "$(summary "$size" "$level" 10)" "$goal_fps"
  printf "$tfmt" "$label: frame time, median" "$(summary "$size" "$level" 14) ms" \
    "$(summary "$size" "$level" 12) ms" "-" "-"
  printf "$tfmt" "$label: frame time, 95th percentile" "$(summary "$size" "$level" 15) ms" \
    "$(summary "$size" "$level" 13) ms" "-" "-"
}
for count in ${threads//,/ }; do
echo
echo "Goal table at $count raster threads: median (spread min-max) over $repeats runs; ratio: ours over the peer's."
printf "$tfmt" "" Peer Ours Ratio Goal
for pair in "${pairs[@]}"; do
  size=${pair%%:*}
  level=${pair#*:}
  case "$level" in
    Low) if [ "$size" = "${pairs[0]%%:*}" ]; then row_pair "$size" Low "$size Low" 0.35 1.5
      else row_pair "$size" Low "$size Low" - "1.0 (the peer's)"; fi ;;
    Ultra) row_pair "$size" Ultra "$size Ultra against the peer's defaults" 0.5 1.5 ;;
    *) row_pair "$size" "$level" "$size $level" - - ;;
  esac
done
launch_ratio=$(awk -v a="$(first_median ours)" -v b="$(first_median peer)" \
  'BEGIN { if (b + 0 > 0) printf "%.2f", a / b; else print "-" }')
first_size=${pairs[0]%%:*}
printf "$tfmt" "Resident memory, $first_size Low" "$(summary "$first_size" Low 9) MiB" \
  "$(summary "$first_size" Low 8) MiB" "$(summary "$first_size" Low 11)" "at most today's"
done
echo
printf "$tfmt" "Launch to the first frame (runs)" "$(firsts peer)" "$(firsts ours)" \
  "$launch_ratio" "hold it"
printf "$tfmt" "Headless drag race (BM_HeadlessDragRace/1)" "-" "$headless" "-" "2,000x"
if [ -s "$work/peer-unloaded" ]; then
  while read -r tag waited last; do
    echo "The peer's race $tag did not load within ${waited} s (time-out --peer-wait $peer_wait s);"
    echo "  its log ends with: $last"
  done <"$work/peer-unloaded"
fi
echo "$headless_note"
echo "Load average at the start: $load_start; at the end: $load_end ($(date -u '+%H:%M UTC'))"
echo "cpu ms: processor time per frame over all threads; main ms: of the thread that swaps;"
echo "frame ms: the frame time's median/95th percentile in the median window;"
echo "MiB: resident memory; load: the machine's 1-minute load at the pair's start;"
echo "ratio: ours over the peer's processor time a frame, frames a second, launch or memory."
