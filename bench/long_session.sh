#!/bin/sh
# A long session in one window: the game runs windowed on a virtual display while the random
# player (the UITestMonkey scenario) goes through the whole offline game, and the game loop
# writes its frame report every INTERVAL seconds: frames a second, the mean and longest time a
# frame took, and the resident memory. Those lines are the session's trend.
#
#   bench/long_session.sh [MINUTES] [INTERVAL] [BUILD]
#
# MINUTES (default 120) bounds the session, INTERVAL (default 60) spaces the reports, BUILD
# (default build/dev) is the build folder whose game runs. DISPLAY_NUMBER picks the virtual
# display (default: a free one from 40 up); STREVO_GAME runs another copy of the game;
# MONKEY_SEED picks the player's seed. The report
# lines go to standard output, each followed by the game's thread count as the system counts
# it; the game's whole log is kept in the run's folder, which is printed first, with the same
# lines in samples.txt.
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
trap stop EXIT INT TERM
sleep 1

# Far more actions than the session has time for: the time bound ends it, and the player's
# own watch gives it ten minutes more than that, so the game is never stopped before the bound.
DISPLAY=":$number" STREVO_FRAME_REPORT=$interval MONKEY_ACTIONS=${MONKEY_ACTIONS:-10000000} \
  MONKEY_SECONDS=$((minutes * 60 + 600)) \
  STREVO_ASSETS="$PWD/assets" \
  "$game" --test UITestMonkey. --size 1280x720 --data-dir "$run/data" \
  >"$run/game.log" 2>&1 &
game_pid=$!

deadline=$(($(date +%s) + minutes * 60))
shown=0
while kill -0 "$game_pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 5
  lines=$(grep -c '^frame-report' "$run/game.log" || true)
  if [ "$lines" -gt "$shown" ]; then
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$game_pid/status" 2>/dev/null || echo "?")
    grep '^frame-report' "$run/game.log" | tail -n $((lines - shown)) |
      sed "s/\$/ threads=$threads/" | tee -a "$run/samples.txt"
    shown=$lines
  fi
done
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "long_session: the game ended before the time was up; the end of its log:"
  tail -n 20 "$run/game.log"
fi
