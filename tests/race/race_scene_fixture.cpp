#include "race/race_scene_fixture.h"

#include "rewards/views/super_box_controller.h"

namespace race::testing {

bool RaceSceneTest::UntilPastRewards(const std::function<bool()>& done) {
  return Until([&] {
    auto* box = Ui().GetScreen<SuperBoxController>();
    if (box && box->Shown() && Ui().IsInputEnabled()) box->OnBackPressed();
    return done();
  });
}

}  // namespace race::testing
