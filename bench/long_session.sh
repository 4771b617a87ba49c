#!/bin/sh
# A long session in one window: the game runs windowed on a virtual display while the random
# player (the UITestMonkey scenario) goes through the whole offline game, and the game loop
# writes its frame report every INTERVAL seconds: frames a second, the mean and longest time a
# frame took, the resident memory and the UI's picture pages. Those lines are the session's trend.
#
#   bench/long_session.sh [MINUTES] [INTERVAL] [BUILD]
#
# MINUTES (default 120) bounds the session, INTERVAL (default 60) spaces the reports, BUILD
# (default build/dev) is the build folder whose game runs. DISPLAY_NUMBER picks the virtual
# display (default: a free one from 40 up); STREVO_GAME runs another copy of the game;
# MONKEY_SEED picks the player's seed. SESSION_TEST=UITestLongEvening. plays the long evening's
# visits in turn instead of the random player (LONG_EVENING_ROUNDS of them, each a styling visit to
# the rims and a drift race), and its "long-evening" line after each visit is shown too. The report
# lines go to standard output, each followed by the game's thread count as the system counts
# it; the game's whole log is kept in the run's folder, which is printed first, with the same
# lines in samples.txt.
#
# A frame whose work takes longer than LONG_FRAME milliseconds (default 500) has the main
# thread's call stack sampled while it lasts; its "long-frame" lines are shown as they come, and
# at the end each long frame's most seen stack is printed with the game's functions named
# (from STREVO_SYMBOLS, default the game itself, when STREVO_GAME is a wrapper), in
# long_frames.txt.
set -eu
cd "$(dirname "$0")/.."
minutes=${1:-120}
interval=${2:-60}
build=${3:-build/dev}
game=${STREVO_GAME:-$build/strevo}
[ -x "$game" ] || { echo "long_session: no game at $game (build it first)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "long_session: Xvfb is not installed" >&2; exit 1; }

number=${DISPLAY_NUMBER:-}
if [ -z "$number" ]; then
  number=40
  while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((number + 1))
  done
fi
run=$(mktemp -d /tmp/strevo-long-session-XXXXXX)
echo "long_session: display :$number, $minutes minutes, a report every $interval s, in $run"

Xvfb ":$number" -screen 0 1280x720x24 -nolisten tcp >"$run/xvfb.log" 2>&1 &
xvfb=$!
game_pid=
stop() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 1' INT TERM
sleep 1

# Far more actions than the session has time for: the time bound ends it, and the player's
# own watch gives it ten minutes more than that, so the game is never stopped before the bound.
DISPLAY=":$number" STREVO_FRAME_REPORT=$interval STREVO_LONG_FRAME=${LONG_FRAME:-500} MONKEY_ACTIONS=${MONKEY_ACTIONS:-10000000} \
  MONKEY_SECONDS=$((minutes * 60 + 600)) \
  STREVO_ASSETS="$PWD/assets" \
  "$game" --test "${SESSION_TEST:-UITestMonkey.}" --size 1280x720 --data-dir "$run/data" \
  >"$run/game.log" 2>&1 &
game_pid=$!

deadline=$(($(date +%s) + minutes * 60))
shown=0
long_shown=0
visits_shown=0
while kill -0 "$game_pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 5
  lines=$(grep -c '^frame-report' "$run/game.log" || true)
  if [ "$lines" -gt "$shown" ]; then
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$game_pid/status" 2>/dev/null || echo "?")
    grep '^frame-report' "$run/game.log" | tail -n $((lines - shown)) |
      sed "s/\$/ threads=$threads/" | tee -a "$run/samples.txt"
    shown=$lines
  fi
  visits=$(grep -c '^long-evening' "$run/game.log" || true)
  if [ "$visits" -gt "$visits_shown" ]; then
    grep '^long-evening' "$run/game.log" | tail -n $((visits - visits_shown)) | tee -a "$run/samples.txt"
    visits_shown=$visits
  fi
  long=$(grep -c '^long-frame t=' "$run/game.log" || true)
  if [ "$long" -gt "$long_shown" ]; then
    grep '^long-frame t=' "$run/game.log" | tail -n $((long - long_shown))
    long_shown=$long
  fi
done
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "long_session: the game ended before the time was up; the end of its log:"
  tail -n 20 "$run/game.log"
fi

# Each long frame with its most seen stack, the game's own addresses named by the function
# that holds them (from the symbol table: reading the line tables takes minutes on a busy machine).
symbols=${STREVO_SYMBOLS:-$game}
if grep -q '^long-frame t=' "$run/game.log" && command -v nm >/dev/null; then
  grep -o 'strevo+0x[0-9a-f]*' "$run/game.log" | sort -u | sed 's/^strevo+0x//' |
    while read -r offset; do printf '%016x O %s\n' "0x$offset" "$offset"; done >"$run/offsets.txt"
  { nm -n --defined-only "$symbols" | awk '$2 ~ /^[tTwW]$/ { print $1, "S", $3 }'
    cat "$run/offsets.txt"; } | sort |
    awk '$2 == "S" { name = $3; next } { print "strevo+0x" $3, name }' |
    c++filt | awk '{ key = $1; $1 = ""; print key "\t" substr($0, 2, 200) }' >"$run/names.txt"
  awk -F'\t' -v names="$run/names.txt" '
    BEGIN { FS = " "; while ((getline line < names) > 0) { i = index(line, "\t");
              name[substr(line, 1, i - 1)] = substr(line, i + 1) } }
    /^long-frame t=/ { print; top = 1; next }
    /^long-frame stack/ && top { top = 0; printf "  %s (most seen)\n", $3;
      for (i = 4; i <= NF; ++i) printf "    %s\n", ($i in name) ? name[$i] : $i }
  ' "$run/game.log" | c++filt >"$run/long_frames.txt"
  echo "long_session: the long frames, with their most seen stacks (in $run/long_frames.txt):"
  cat "$run/long_frames.txt"
fi
