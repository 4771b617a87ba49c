# Precompiled headers: the standard and third-party headers that nearly every source reads,
# parsed once per layer instead of once per source. Only system headers go in: CMake marks the
# precompiled header as a system header, which would silence the warnings of our own headers.
# CMake builds them with -fpch-instantiate-templates: the templates that the headers use are
# instantiated once, in the precompiled header, and not again in every source.

set(STREVO_PCH_COMMON
  <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstdint> <cstring> <functional>
  <map> <memory> <mutex> <optional> <set> <span> <sstream> <string> <string_view> <unordered_map>
  <utility> <variant> <vector>
  <glm/gtc/quaternion.hpp> <glm/mat4x4.hpp> <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp>)
# The game and the tests read the JSON library through the analytics headers.
set(STREVO_PCH_GAME ${STREVO_PCH_COMMON} <nlohmann/json.hpp>)
set(STREVO_PCH_TESTS ${STREVO_PCH_GAME} <gtest/gtest.h>)

# ccache reuses objects built on a precompiled header only if the header carries no time stamp.
set(STREVO_PCH_FLAGS -Xclang -fno-pch-timestamp)

# A precompiled header holds the paths of its build folder, so objects built on it are not
# shared through ccache between two checkouts; STREVO_PCH=OFF builds without, for that.
option(STREVO_PCH "Compile on precompiled headers" ON)

function(strevo_precompile target)
  if(NOT STREVO_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:${STREVO_PCH_FLAGS}>")
endfunction()

# A target with the same options as `from` compiles on its precompiled header.
function(strevo_precompile_like target from)
  if(NOT STREVO_PCH)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${from})
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:${STREVO_PCH_FLAGS}>")
endfunction()
