# Sources are found by glob so that adding a file never causes a merge conflict.
# The layers, and what each may include, are checked by tools/layer-check.

set(STREVO_GEN_DIR ${CMAKE_BINARY_DIR}/gen)
file(MAKE_DIRECTORY ${STREVO_GEN_DIR})

function(strevo_layer name opt)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  list(FILTER files EXCLUDE REGEX "/src/app/main\\.cpp$")
  if(NOT files)
    set(files ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${files})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${STREVO_GEN_DIR})
  target_link_libraries(${name} PUBLIC strevo_deps)
  target_compile_options(${name} PRIVATE ${opt})
endfunction()

strevo_layer(strevo_engine "${STREVO_ENGINE_OPT}" engine)
strevo_layer(strevo_platform "${STREVO_ENGINE_OPT}" platform)
strevo_layer(strevo_wire "${STREVO_ENGINE_OPT}" wire)
# The generators of cars, rims, tracks and sounds use game code, so they are a game library of
# their own, built with the engine's options for speed.
strevo_layer(strevo_content "${STREVO_ENGINE_OPT}" content)
strevo_layer(strevo_game "${STREVO_GAME_OPT}"
  core net player ui cars car_scene render race drift upgrades customization events career shop
  firstrun tutorial
  rewards teams lobby social realtime services ads offline console automation app)

# The engine, platform and wire layers share their options and so one precompiled header.
include(${CMAKE_SOURCE_DIR}/cmake/precompiled.cmake)
strevo_precompile(strevo_engine ${STREVO_PCH_COMMON})
strevo_precompile_like(strevo_platform strevo_engine)
strevo_precompile_like(strevo_wire strevo_engine)
strevo_precompile_like(strevo_content strevo_engine)
strevo_precompile(strevo_game ${STREVO_PCH_GAME})

# Only the control hooks read the UI-event option, so turning it on rebuilds one file.
if(STV_ANALYTICS_TRACK_UI_EVENTS)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/services/analytics/button_analytics.cpp APPEND
               PROPERTY COMPILE_DEFINITIONS STV_ANALYTICS_TRACK_UI_EVENTS=1)
endif()

# Only the game's analytics service reads the event-line option.
if(NOT STV_INCLUDE_LOG)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/services/analytics/data_science_analytics.cpp APPEND
               PROPERTY COMPILE_DEFINITIONS STV_INCLUDE_LOG=0)
endif()

# Only the scene roots read the frame-rate meter's option.
if(STREVO_FPS_METER)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/ui/screens/scene_initializer.cpp APPEND
               PROPERTY COMPILE_DEFINITIONS STREVO_FPS_METER=1)
endif()

# Generated wire code (headers and tables from the .thrift files).
if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/wire.cmake)
  include(cmake/wire.cmake)
endif()

set(STREVO_OBJECTS
  $<TARGET_OBJECTS:strevo_engine> $<TARGET_OBJECTS:strevo_platform>
  $<TARGET_OBJECTS:strevo_wire> $<TARGET_OBJECTS:strevo_content>
  $<TARGET_OBJECTS:strevo_game>)

add_executable(strevo src/app/main.cpp ${STREVO_OBJECTS})
target_include_directories(strevo PRIVATE ${CMAKE_SOURCE_DIR}/src ${STREVO_GEN_DIR})
target_link_libraries(strevo PRIVATE strevo_deps)
target_compile_options(strevo PRIVATE ${STREVO_GAME_OPT})

# Unit tests: one binary, each test a ctest entry.
enable_testing()
file(GLOB_RECURSE STREVO_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER STREVO_TEST_SOURCES EXCLUDE REGEX "/tests/fuzz/")
add_executable(strevo_tests ${STREVO_TEST_SOURCES} ${STREVO_OBJECTS})
target_include_directories(strevo_tests PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests
                                                ${STREVO_GEN_DIR})
target_link_libraries(strevo_tests PRIVATE strevo_deps GTest::gtest GTest::gmock)
target_compile_options(strevo_tests PRIVATE ${STREVO_TEST_OPT})
strevo_precompile(strevo_tests ${STREVO_PCH_TESTS})
target_compile_definitions(strevo_tests PRIVATE
  STREVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" STREVO_BINARY_DIR="${CMAKE_BINARY_DIR}")
include(GoogleTest)
gtest_discover_tests(strevo_tests DISCOVERY_MODE PRE_TEST
  PROPERTIES ENVIRONMENT "STREVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

include(${CMAKE_SOURCE_DIR}/cmake/scenarios.cmake)

# No include reaches above its layer (the same check as ./check's, so that ctest shows it too).
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME layers COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/layer-check)
# The members that no game code calls, each listed with its reason in tools/reach-reasons.txt.
add_test(NAME reach COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/reach)
add_test(NAME reach.self-test
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/reach --self-test)
# A compile or link killed by a signal says so (tools/build-step, which every step runs through).
add_test(NAME build-step COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/build_step_test.sh)
# What code reads that no data gives, each settled in tools/data-check-reasons.txt.
add_test(NAME data-check COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/data-check)
add_test(NAME data-check.self-test
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/data-check --self-test)

# Benchmarks.
file(GLOB_RECURSE STREVO_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(STREVO_BENCH_SOURCES)
  add_executable(strevo_bench ${STREVO_BENCH_SOURCES} ${STREVO_OBJECTS})
  target_include_directories(strevo_bench PRIVATE ${CMAKE_SOURCE_DIR}/src ${STREVO_GEN_DIR})
  target_link_libraries(strevo_bench PRIVATE strevo_deps benchmark::benchmark)
  target_compile_options(strevo_bench PRIVATE ${STREVO_GAME_OPT})
  strevo_precompile(strevo_bench ${STREVO_PCH_GAME})
  # The assets are read from the source tree unless STREVO_SOURCE_DIR names another.
  target_compile_definitions(strevo_bench PRIVATE STREVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

# Fuzz targets (asan preset only): tests/fuzz/fuzz_NAME.cpp each become one binary, and
# the kept inputs under tests/fuzz/corpus/NAME replay as a test.
if(STREVO_SANITIZE)
  file(GLOB STREVO_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
  foreach(src IN LISTS STREVO_FUZZ_SOURCES)
    get_filename_component(fuzz ${src} NAME_WE)
    add_executable(${fuzz} ${src} ${STREVO_OBJECTS})
    target_include_directories(${fuzz} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests
                               ${STREVO_GEN_DIR})
    target_link_libraries(${fuzz} PRIVATE strevo_deps)
    target_compile_options(${fuzz} PRIVATE -fsanitize=fuzzer)
    target_link_options(${fuzz} PRIVATE -fsanitize=fuzzer)
    string(REPLACE "fuzz_" "" corpus ${fuzz})
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${corpus})
      add_test(NAME ${fuzz}.replay
               COMMAND ${fuzz} -runs=0 ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${corpus})
    endif()
  endforeach()
endif()
