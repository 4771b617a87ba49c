/*
 * Waits for a race's result, or another condition, by polling the UI and backing out of reward
 * popups meanwhile.
 */
#include "race/race_scene_fixture.h"

#include "race/results/race_result_screen.h"
#include "rewards/views/super_box_controller.h"

namespace race::testing {

bool RaceSceneTest::UntilPastRewards(const std::function<bool()>& done) {
  return Until([&] {
    auto* box = Ui().GetScreen<SuperBoxController>();
    // A popup still animating with input disabled is left for a later poll.
    if (box && box->Shown() && Ui().IsInputEnabled()) box->OnBackPressed();
    return done();
  });
}

bool RaceSceneTest::UntilResultShown() {
  auto shown = [this] {
    auto* screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown();
  };
  bool done = shown();
  // One wait may time out, so up to twelve run, none if the result already shows.
  for (int i = 0; i < 12 && !done; ++i) done = UntilPastRewards(shown);
  return done;
}

}  // namespace race::testing
