# Scenarios: every class that src/automation/scenarios registers with UI_TEST_FIXTURE runs as
# a ctest entry of its own, headless, in a data folder of its own, so that classes run in
# parallel and none touches the player's saves.
file(GLOB_RECURSE STREVO_SCENARIO_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/automation/scenarios/*.cpp)
foreach(src IN LISTS STREVO_SCENARIO_SOURCES)
  file(STRINGS ${src} fixtures REGEX "^UI_TEST_FIXTURE\\(")
  foreach(line IN LISTS fixtures)
    string(REGEX REPLACE "^UI_TEST_FIXTURE\\(([A-Za-z0-9_]+)\\).*" "\\1" fixture "${line}")
    set(folder ${CMAKE_BINARY_DIR}/scenarios/${fixture})
    file(MAKE_DIRECTORY ${folder})
    add_test(NAME scenario.${fixture}
             COMMAND strevo --headless --test ${fixture}. --data-dir ${folder}/data
             WORKING_DIRECTORY ${folder})
    set_tests_properties(scenario.${fixture} PROPERTIES
      ENVIRONMENT "STREVO_ASSETS=${CMAKE_SOURCE_DIR}/assets" LABELS scenario TIMEOUT 600)
  endforeach()
endforeach()
