# Scenarios: every class that src/automation/scenarios registers with UI_TEST_FIXTURE runs as
# a ctest entry of its own, headless, in a data folder of its own, so that classes run in
# parallel and none touches the player's saves. Every headless entry starts its virtual clock
# on the same day (the unit tests' default start is that day too), so that what it sees does
# not depend on the day it runs: holidays, daily resets and ages of saved things.
set(STREVO_TEST_DATE 2026-12-20 CACHE STRING "The day the headless entries' virtual clock starts")
file(GLOB_RECURSE STREVO_SCENARIO_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/automation/scenarios/*.cpp)
foreach(src IN LISTS STREVO_SCENARIO_SOURCES)
  file(STRINGS ${src} fixtures REGEX "^UI_TEST_FIXTURE\\(")
  foreach(line IN LISTS fixtures)
    string(REGEX REPLACE "^UI_TEST_FIXTURE\\(([A-Za-z0-9_]+)\\).*" "\\1" fixture "${line}")
    # A class with physics checks only has nothing for the UI runner. Its tests are listed one
    # a line (UI_TEST) or several in one list (UI_TESTS).
    file(STRINGS ${src} uitests REGEX "^UI_TESTS?\\(${fixture},")
    if(NOT uitests)
      continue()
    endif()
    set(folder ${CMAKE_BINARY_DIR}/scenarios/${fixture})
    file(MAKE_DIRECTORY ${folder})
    add_test(NAME scenario.${fixture}
             COMMAND strevo --headless --date ${STREVO_TEST_DATE} --test ${fixture}.
                     --data-dir ${folder}/data
             WORKING_DIRECTORY ${folder})
    set_tests_properties(scenario.${fixture} PROPERTIES
      ENVIRONMENT "STREVO_ASSETS=${CMAKE_SOURCE_DIR}/assets" LABELS scenario TIMEOUT 600)
  endforeach()
endforeach()
# Physics checks run under the physics runner, one ctest entry per method; methods named
# Record... write the checks' data and are run by hand.
foreach(src IN LISTS STREVO_SCENARIO_SOURCES)
  file(STRINGS ${src} methods REGEX "^PHYSICS_TEST\\(")
  foreach(line IN LISTS methods)
    string(REGEX REPLACE "^PHYSICS_TEST\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\).*" "\\1.\\2"
           name "${line}")
    if(name MATCHES "\\.Record")
      continue()
    endif()
    set(folder ${CMAKE_BINARY_DIR}/scenarios/${name})
    file(MAKE_DIRECTORY ${folder})
    add_test(NAME physics.${name}
             COMMAND strevo --headless --date ${STREVO_TEST_DATE} --runner physics --test ${name}
                     --data-dir ${folder}/data
             WORKING_DIRECTORY ${folder})
    set_tests_properties(physics.${name} PROPERTIES
      ENVIRONMENT "STREVO_ASSETS=${CMAKE_SOURCE_DIR}/assets" LABELS scenario TIMEOUT 1200)
  endforeach()
endforeach()
# The monkey: long seeded runs of random presses, drags, backs and pauses over the whole
# offline game, one ctest entry per seed. They run where the sanitizers are built in, since that
# is where a memory fault shows; STREVO_MONKEY_SEEDS sets the seeds and STREVO_MONKEY_ACTIONS
# the length of each run.
if(STREVO_SANITIZE)
  set(STREVO_MONKEY_ACTIONS 20000 CACHE STRING "Actions of each of the monkey's runs in the check")
  set(STREVO_MONKEY_SEEDS "20261228;1;2" CACHE STRING "Seeds of the monkey's runs in the check")
  foreach(seed IN LISTS STREVO_MONKEY_SEEDS)
    set(folder ${CMAKE_BINARY_DIR}/scenarios/UITestMonkey-${seed})
    file(MAKE_DIRECTORY ${folder})
    add_test(NAME monkey.UITestMonkey.${seed}
             COMMAND strevo --headless --date ${STREVO_TEST_DATE} --test UITestMonkey.
                     --data-dir ${folder}/data
             WORKING_DIRECTORY ${folder})
    # They take longer than all the rest together: a high cost makes ctest start them first, so
    # that the other tests run beside them instead of after them.
    set_tests_properties(monkey.UITestMonkey.${seed} PROPERTIES COST 100000
      ENVIRONMENT
        "STREVO_ASSETS=${CMAKE_SOURCE_DIR}/assets;MONKEY_ACTIONS=${STREVO_MONKEY_ACTIONS};MONKEY_SEED=${seed}"
      LABELS "scenario;monkey" TIMEOUT 3600)
  endforeach()
endif()
# Recorded sessions: the input events of a player's session in a window, replayed headless from
# an empty data folder, as the recording began; the entry fails when the profile ends otherwise.
# A session is recorded with `strevo --data-dir EMPTY --tutorials-played --club-member --record
# tests/sessions/NAME.txt`: its player, like a test's, has played the tutorials and is in a club.
file(GLOB STREVO_SESSIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sessions/*.txt)
foreach(session IN LISTS STREVO_SESSIONS)
  get_filename_component(name ${session} NAME_WE)
  set(folder ${CMAKE_BINARY_DIR}/sessions/${name})
  file(MAKE_DIRECTORY ${folder})
  add_test(NAME session.${name}
           COMMAND sh -c
                   "rm -rf data && exec \"$0\" --headless --tutorials-played --club-member --replay \"$1\" --data-dir data"
                   $<TARGET_FILE:strevo> ${session}
           WORKING_DIRECTORY ${folder})
  set_tests_properties(session.${name} PROPERTIES
    ENVIRONMENT "STREVO_ASSETS=${CMAKE_SOURCE_DIR}/assets" LABELS scenario TIMEOUT 600)
endforeach()
