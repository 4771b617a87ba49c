# Compiler, linker and cache settings shared by every target.

# Every compile and link runs through tools/build-step, which says so when one is killed by a
# signal or fails on a full disk: ninja prints only the failed command line for either.
set(STREVO_STEP ${CMAKE_SOURCE_DIR}/tools/build-step)
set(launcher ${STREVO_STEP})
find_program(CCACHE ccache)
if(CCACHE)
  # base_dir makes paths relative so that two checkouts share hits.
  get_filename_component(STREVO_CCACHE_BASE "${CMAKE_SOURCE_DIR}/.." ABSOLUTE)
  # A header's time stamps are left out of the check only for a build on precompiled headers,
  # whose freshly written header would otherwise never be cached. Without that check a header
  # saved while a compile reads it stores the object built on the old text under the new
  # text's hash, and every later build of that text gets the stale object.
  set(sloppiness pch_defines,time_macros)
  if(NOT DEFINED STREVO_PCH OR STREVO_PCH)
    string(APPEND sloppiness ,include_file_mtime,include_file_ctime)
  endif()
  list(APPEND launcher /usr/bin/env CCACHE_BASEDIR=${STREVO_CCACHE_BASE}
       CCACHE_SLOPPINESS=${sloppiness} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
set(CMAKE_CXX_LINKER_LAUNCHER ${STREVO_STEP})
set(CMAKE_C_LINKER_LAUNCHER ${STREVO_STEP})

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# A sanitized test binary takes gigabytes to link, and the linker is threaded anyway: links
# wait for each other so that a build with a job per core stays within the machine's memory.
set(STREVO_LINK_JOBS 1 CACHE STRING "How many links run at once")
set_property(GLOBAL APPEND PROPERTY JOB_POOLS strevo_link=${STREVO_LINK_JOBS})
set(CMAKE_JOB_POOL_LINK strevo_link)

add_compile_options(
  -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
  -ffp-contract=off -fwrapv
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
  -fdiagnostics-color=always)

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(STREVO_GAME_OPT -O0 -g1)
  # The engine is optimized here too, so it peels no loops either (see below).
  set(STREVO_ENGINE_OPT -O2 -g1 "SHELL:-mllvm -unroll-peel-max-count=0")
else()
  set(STREVO_GAME_OPT -O2 -g1)
  set(STREVO_ENGINE_OPT -O2 -g1)
  # clang 19 peels loops wrongly: in a loop whose first pass takes one arm of a conditional
  # and the later passes the other, where each arm makes a temporary with a destructor (`first
  # ? Ptr<Base>(New<A>()) : Ptr<Base>(New<B>())`), the peeled loop destroys what the first pass
  # left instead of its own temporary, and runs into garbage (ObjectTest holds the shape). The
  # sanitizers change the optimizer's pipeline and do not see it. No loop is peeled here.
  add_compile_options("SHELL:-mllvm -unroll-peel-max-count=0")
endif()

if(STREVO_SANITIZE)
  # fuzzer-no-link gives the fuzz targets coverage of everything they call.
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  set(STREVO_GAME_OPT -O1 -g1)
  set(STREVO_ENGINE_OPT -O1 -g1)
  # The sanitizers make every object several times larger, and its line tables most of all:
  # written compressed, the tree takes a fraction of the disk, and the sanitizers' stack traces
  # and the debugger read it as before (zlib, since Debian's llvm-symbolizer reads no zstd).
  add_compile_options(-gz=zlib)
endif()
# Each program carries the line tables of the whole game; those of the release and sanitized
# programs are written compressed. Development links stay as quick as they can be.
if(STREVO_SANITIZE OR NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_link_options(LINKER:--compress-debug-sections=zlib)
endif()
# The unit tests' own sources gain nothing from the optimiser; the code they test keeps its
# level. Outside the sanitizers they share the game's options.
set(STREVO_TEST_OPT ${STREVO_GAME_OPT})
if(STREVO_SANITIZE)
  set(STREVO_TEST_OPT -O0 -g1)
endif()

add_compile_definitions($<$<BOOL:${STREVO_DEVELOPMENT}>:STREVO_DEVELOPMENT=1>
                        STREVO_VERSION="${PROJECT_VERSION}")
