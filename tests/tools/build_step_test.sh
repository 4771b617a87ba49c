#!/bin/sh
# tools/build-step passes a step's status through and adds the line ninja leaves out when the
# step was killed by a signal.
step="$(dirname "$0")/../../tools/build-step"
fail() { echo "build-step: $1" >&2; exit 1; }

out=$("$step" sh -c 'echo made' 2>&1) || fail "a step that succeeds failed"
[ "$out" = made ] || fail "a step that succeeds printed \"$out\""

out=$("$step" sh -c 'exit 3' -o lib.o 2>&1)
[ $? -eq 3 ] || fail "a failed step's status was not kept"
case $out in *killed*) fail "a step that failed on its own was called killed: $out" ;; esac

out=$("$step" sh -c 'kill -9 $$' -o CMakeFiles/game.dir/heavy.cpp.o 2>&1)
[ $? -eq 137 ] || fail "a killed step's status was not kept"
case $out in
  *"CMakeFiles/game.dir/heavy.cpp.o was killed by signal 9 (SIGKILL)"*) ;;
  *) fail "a killed step said \"$out\"" ;;
esac
echo "build-step: passes"
