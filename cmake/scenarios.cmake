# Scenarios: every class that src/automation/scenarios registers with UI_TEST_FIXTURE runs as
# a ctest entry of its own, headless, in a data folder of its own, so that classes run in
# parallel and none touches the player's saves.
file(GLOB_RECURSE STREVO_SCENARIO_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/automation/scenarios/*.cpp)
foreach(src IN LISTS STREVO_SCENARIO_SOURCES)
  file(STRINGS ${src} fixtures REGEX "^UI_TEST_FIXTURE\\(")
  foreach(line IN LISTS fixtures)
    string(REGEX REPLACE "^UI_TEST_FIXTURE\\(([A-Za-z0-9_]+)\\).*" "\\1" fixture "${line}")
    # A class with physics checks only has nothing for the UI runner.
    file(STRINGS ${src} uitests REGEX "^UI_TEST\\(${fixture},")
    if(NOT uitests)
      continue()
    endif()
    set(folder ${CMAKE_BINARY_DIR}/scenarios/${fixture})
    file(MAKE_DIRECTORY ${folder})
    add_test(NAME scenario.${fixture}
             COMMAND strevo --headless --test ${fixture}. --data-dir ${folder}/data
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
             COMMAND strevo --headless --runner physics --test ${name} --data-dir ${folder}/data
             WORKING_DIRECTORY ${folder})
    set_tests_properties(physics.${name} PROPERTIES
      ENVIRONMENT "STREVO_ASSETS=${CMAKE_SOURCE_DIR}/assets" LABELS scenario TIMEOUT 1200)
  endforeach()
endforeach()
# The monkey: a long seeded run of random presses, drags, backs and pauses over the whole
# offline game. It runs where the sanitizers are built in, since that is where a memory fault
# shows; STREVO_MONKEY_ACTIONS sets its length and STREVO_MONKEY_SEED its seed.
if(STREVO_SANITIZE)
  set(STREVO_MONKEY_ACTIONS 20000 CACHE STRING "Actions of the monkey's run in the check")
  set(STREVO_MONKEY_SEED 20261228 CACHE STRING "Seed of the monkey's run in the check")
  set(folder ${CMAKE_BINARY_DIR}/scenarios/UITestMonkey)
  file(MAKE_DIRECTORY ${folder})
  add_test(NAME monkey.UITestMonkey
           COMMAND strevo --headless --test UITestMonkey. --data-dir ${folder}/data
           WORKING_DIRECTORY ${folder})
  # It takes longer than all the rest together: a high cost makes ctest start it first, so that
  # the other tests run beside it instead of after it.
  set_tests_properties(monkey.UITestMonkey PROPERTIES COST 100000
    ENVIRONMENT
      "STREVO_ASSETS=${CMAKE_SOURCE_DIR}/assets;MONKEY_ACTIONS=${STREVO_MONKEY_ACTIONS};MONKEY_SEED=${STREVO_MONKEY_SEED}"
    LABELS "scenario;monkey" TIMEOUT 3600)
endif()
