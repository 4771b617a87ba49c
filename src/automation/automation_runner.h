// The command line's scenario run (`strevo --test FILTER`): the runner that the game loop
// drives until every selected scenario has run, and the process's exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/runtime/object.h"

class TestsRunner;

namespace AutomationRunner {

// How many tests of the runner kind ("ui", "physics", "performance") the filter selects.
int CountMatching(const std::string& filter, const std::string& runner);
// Puts the reporting runner on a scene object that survives scene loads; pictures go to
// `screenshots` when given.
Ref<TestsRunner> Start(const std::string& filter, const std::string& runner,
                       const std::optional<std::filesystem::path>& screenshots);
// 0 when every test passed, 1 when one failed or none ran.
int ExitStatus(const TestsRunner& runner);

}  // namespace AutomationRunner
