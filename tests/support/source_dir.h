// Where the tests read the game's own files: the source tree named by STREVO_SOURCE_DIR when
// it is set (a build tree run against another checkout), else the one the tests were built from.
#pragma once

#include <cstdlib>
#include <string>

namespace testing_support {

inline std::string SourceDir() {
  const char* env = std::getenv("STREVO_SOURCE_DIR");
  return env ? env : STREVO_SOURCE_DIR;
}

// The game's assets folder in that tree, the root its resource paths are read from.
inline std::string AssetsDir() {
  return SourceDir() + "/assets";
}

}  // namespace testing_support
