// The career's progress by stage and race, and the early career that the configuration forces
// in place of the lobby, with the offline world's career.
#include "race/races_helper.h"

#include <gtest/gtest.h>

#include "career/career_message_screen.h"
#include "events/career_manager.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "race/modes/race_career.h"
#include "race/modes/race_shop_test_drive.h"
#include "race_scene_fixture.h"
#include "ui/screens/scene_initializer.h"
#include "wire/CarCustomBuild.h"
#include "wire/Career.h"
#include "wire/EventType.h"

namespace {

class RacesHelperTest : public race::testing::OfflineRaceSceneTest {
 protected:
  Settings& S() { return *DependencyInjector::Resolve<Settings>(); }
  void SetCareer(int32_t stage, int32_t race) {
    S().Profile()->Career->SetCurrentStageNr(stage);
    S().Profile()->Career->SetCurrentRaceNr(race);
  }
  // Gives null while there is no active scene, no such root object or no such component, so it can
  // be polled during a scene change.
  RaceCareer* CareerRaceInScene() {
    auto scene = runtime_.ActiveScene();
    SceneObject* root = scene ? scene->Find("RaceCareer") : nullptr;
    return root ? root->GetComponent<RaceCareer>() : nullptr;
  }
};

TEST_F(RacesHelperTest, ARaceIsCompletedWhenItComesBeforeTheCareersCurrentOne) {
  ASSERT_TRUE(S().Profile()->Career);
  const ::Profile& p = *S().Profile();
  // The stage is compared before the race. With the career at 1/0, race 0/5 is completed although
  // 5 is greater than 0; at 1/3, race 2/0 is not, although 0 is less than 3. The current race
  // itself does not count as completed.
  struct Case {
    int32_t currentStage, currentRace, stage, race;
    bool completed;
  } cases[] = {
      {0, 0, 0, 0, false}, {0, 2, 0, 1, true}, {0, 2, 0, 2, false},
      {1, 0, 0, 5, true},  {1, 3, 1, 2, true}, {1, 3, 2, 0, false},
  };
  for (const Case& c : cases) {
    SetCareer(c.currentStage, c.currentRace);
    EXPECT_EQ(RacesHelper::IsCareerRaceCompleted(p, c.stage, c.race), c.completed)
        << c.currentStage << "/" << c.currentRace << " " << c.stage << "/" << c.race;
  }
  // Races are numbered from 0: the second is number 1 and is done once the current number is 2,
  // while the third needs 3.
  SetCareer(0, 2);
  EXPECT_TRUE(RacesHelper::IsSecondCareerRaceCompleted(p));
  EXPECT_FALSE(RacesHelper::IsThirdCareerRaceCompleted(p));
  SetCareer(0, 3);
  EXPECT_TRUE(RacesHelper::IsThirdCareerRaceCompleted(p));
}

TEST_F(RacesHelperTest, TheForcedCareerTakesOverOnlyBeforeTheThirdRaceWithTheSwitchOn) {
  auto career = DependencyInjector::Resolve<CareerManager>();
  SetCareer(0, 0);
  // Each refusal breaks just one condition: here the career is early enough but the switch is off,
  // below the switch is on but the career is at race 3.
  S().Config()->SetSkipCareerLobby(false);
  EXPECT_FALSE(RacesHelper::TryLoadCareerRaceForcibly(S(), *career));
  S().Config()->SetSkipCareerLobby(true);
  SetCareer(0, 3);
  EXPECT_FALSE(RacesHelper::TryLoadCareerRaceForcibly(S(), *career));
  EXPECT_EQ(CareerRaceInScene(), nullptr);

  // A race left for the lobby early in the career goes into the due career race instead.
  SetCareer(0, 1);
  auto* drive = LoadRace<RaceShopTestDrive>();
  ASSERT_TRUE(drive);
  drive->LoadLobby();
  // The career's before-race messages come first; the back key answers each.
  ASSERT_TRUE(Until([&] {
    auto* message = Ui().GetScreen<CareerMessageScreen>();
    if (message && message->Shown() && Ui().IsInputEnabled()) message->OnBackPressed();
    return CareerRaceInScene() != nullptr;
  }));
  EXPECT_EQ(S().Profile()->CrossSessionData->LastPlayedEventType(),
            static_cast<int32_t>(wire::EventType::CAREER));
}

}  // namespace
