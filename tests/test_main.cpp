#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "offline/offline_mode_manager.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A test's virtual clock without a start of its own begins at noon UTC on 20 December 2026,
  // the day the scenario entries pass with --date, so that no result depends on the day the
  // tests run.
  Runtime::SetDefaultVirtualStart(1'797'768'000'000);
  // A test's new offline player has played the tutorials unless the test gives him a
  // registration version.
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = true;
  // ... and is in a club, unless the test takes him out of it.
  OfflineModeManager::NewPlayersAreClubMembers = true;
  return RUN_ALL_TESTS();
}
