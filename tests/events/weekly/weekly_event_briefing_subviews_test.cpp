// The league leaderboard briefing's blocks as an offline player sees them: the standing with the
// rival's time and the gap in the toolkit's colour codes; what the car lacks, first in detail and
// after the list button every requirement with its mark; and the final place with the time to
// the next event, taken from the configuration's notifications.
#include "events/weekly/weekly_event_briefing_subviews.h"

#include <gtest/gtest.h>

#include "../event_lobby_fixture.h"

#include "career/briefings/event_briefing_base.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "events/restrictions/event_restrictions.h"
#include "player/config.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/NotificationConfig.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"

namespace {

class WeeklyBriefingSubviewsTest : public events::testing::EventLobbyTest {
 protected:
  EventBriefingLeagueLeaderboardController* OpenLeague() {
    auto* briefing = Ui().Open<EventBriefingLeagueLeaderboardController>();
    if (!Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); })) return nullptr;
    Until([&] { return !briefing->loadingGO->ActiveSelf(); });
    return briefing;
  }
  static GameEventWithRestrictionsModel* Standing(EventBriefingBase* briefing) {
    return dynamic_cast<GameEventWithRestrictionsModel*>(briefing->EventModel.get());
  }
  template <class V>
  static V* View(const Ref<SceneObject>& block) {
    return block->GetComponent<V>();
  }
  static bool Shown(const Ref<SceneObject>& o) { return o->ActiveInHierarchy(); }
};

TEST_F(WeeklyBriefingSubviewsTest, TheStandingShowsTheRivalsTimeAndTheGapInColourCodes) {
  auto* briefing = OpenLeague();
  ASSERT_TRUE(briefing);
  auto* model = Standing(briefing);
  ASSERT_TRUE(model);
  model->IsRaceable = true;
  model->IsCompleted = false;
  model->OpponentIsPlayer = false;
  model->NextOpponentRival = 38.1f;
  model->YourBestTime = 38.512f;
  model->YourPosition = 57;
  briefing->InitBriefing();
  auto* normal = View<WeeklyEventBriefingNormalSubview>(briefing->blockNormal);
  ASSERT_TRUE(Shown(briefing->blockNormal));
  EXPECT_EQ(normal->opponentTimeTitleLabel->Text(), "Next rival");
  EXPECT_EQ(normal->opponentTimeLabel->Text(), "38.1 s");
  EXPECT_EQ(normal->yourBestTimeLabel->Text(), "38.512 s [FF0000]+0.412 s[-]");
  EXPECT_EQ(normal->yourPositionLabel->Text(), "57");
  // No best time and no place yet: both read as not available; the rival is the player.
  model->YourBestTime = 0;
  model->YourPosition = 0;
  model->OpponentIsPlayer = true;
  briefing->InitBriefing();
  EXPECT_EQ(normal->opponentTimeTitleLabel->Text(), "Beat your best");
  EXPECT_EQ(normal->yourBestTimeLabel->Text(), Localize("labelNA"));
  EXPECT_EQ(normal->yourPositionLabel->Text(), Localize("labelNA"));
}

TEST_F(WeeklyBriefingSubviewsTest, TheFirstFailingRequirementShowsAloneUntilTheListIsAskedFor) {
  auto* briefing = OpenLeague();
  ASSERT_TRUE(briefing);
  auto* model = Standing(briefing);
  ASSERT_TRUE(model);
  auto restrictions = New<EventRestrictions>();
  restrictions->CarBrandRestricted = true;
  restrictions->CarBrandPassed = false;
  restrictions->CarBrandRestriction = "Falke";
  restrictions->CarBrandsRequired = {3};
  restrictions->CarPowerRestricted = true;
  restrictions->CarPowerPassed = false;
  restrictions->CarPowerRestriction = "300 hp";
  restrictions->CarClassRestricted = true;
  for (auto cls : {wire::CarClass::COMPACT_SPORTS, wire::CarClass::STREET_RACER}) {
    auto tier = New<wire::CarClassTier>();
    tier->SetCarClass(cls);
    restrictions->CarClassesRequired.push_back(tier);
  }
  model->EventRestrictions = restrictions;
  model->IsRaceable = false;
  model->IsCompleted = false;
  briefing->InitBriefing();
  auto* view = View<WeeklyEventBriefingRestrictionsSubview>(briefing->blockRestricted);
  ASSERT_TRUE(Shown(briefing->blockRestricted));
  EXPECT_FALSE(Shown(briefing->blockNormal));
  // Brand and power fail: the brand alone, in detail.
  EXPECT_TRUE(Shown(view->brandObject));
  EXPECT_FALSE(Shown(view->powerObject));
  EXPECT_FALSE(Shown(view->allList));
  // The list button, by mouse: every requirement with its mark, and the button goes.
  Click(view->switchAllButton->GameObject());
  Frames(2);
  EXPECT_TRUE(view->ShowAll());
  EXPECT_TRUE(Shown(view->allList));
  EXPECT_FALSE(Shown(view->brandObject));
  EXPECT_FALSE(view->switchAllButton->GameObject()->ActiveSelf());
  EXPECT_TRUE(Shown(view->brandFailed));
  EXPECT_FALSE(Shown(view->brandPassed));
  EXPECT_TRUE(Shown(view->powerFailed));
  EXPECT_TRUE(Shown(view->modelPassed));
  EXPECT_EQ(view->allBrandLabel->Text(), "Falke");
  EXPECT_EQ(view->allPowerLabel->Text(), "300 hp");
  // Two classes: two icons shown, no "any".
  EXPECT_FALSE(Shown(view->allClassAny));
  int icons = 0;
  for (int i = 0; i < view->allClassIcons->ChildCount(); ++i)
    icons += view->allClassIcons->Child(i)->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(icons, 2);
  EXPECT_TRUE(Shown(view->allCprAny));  // no rating asked for
}

TEST_F(WeeklyBriefingSubviewsTest, TheFinalPlaceWaitsForTheNextEventOfItsKind) {
  auto* briefing = OpenLeague();
  ASSERT_TRUE(briefing);
  auto* model = Standing(briefing);
  ASSERT_TRUE(model);
  Settings& settings = *DependencyInjector::Resolve<Settings>();
  const int64_t now = settings.CurrentServerTimestamp();
  // Notifications of both kinds; the league's earliest future one counts.
  auto notes = New<List<Ptr<wire::ServerNotification>>>();
  auto note = [&](wire::ServerNotificationType type, int64_t start) {
    auto n = New<wire::ServerNotification>();
    n->SetType(type);
    n->SetStartTime(static_cast<int32_t>(start));
    notes->Add(n);
  };
  note(wire::ServerNotificationType::LEAGUE_LEADERBOARD_READY, now - 60);
  note(wire::ServerNotificationType::LEAGUE_LEADERBOARD_READY, now + 7200);
  note(wire::ServerNotificationType::LEAGUE_LEADERBOARD_READY, now + 3600);
  note(wire::ServerNotificationType::SHORT_TERM_LEADERBOARD_READY, now + 60);
  auto record = New<wire::Config>();
  record->SetNotification(New<wire::NotificationConfig>());
  record->Notification()->SetServerNotifications(notes);
  settings.Config()->Update(record);
  EXPECT_EQ(WeeklyEventBriefingFinishedSubview::NextStart(
                settings, wire::ServerNotificationType::LEAGUE_LEADERBOARD_READY, now),
            now + 3600);

  model->IsCompleted = true;
  model->IsInTop = true;
  model->YourPosition = 12;
  briefing->InitBriefing();
  auto* view = View<WeeklyEventBriefingFinishedSubview>(briefing->blockFinished);
  ASSERT_TRUE(Shown(briefing->blockFinished));
  EXPECT_TRUE(Shown(view->congratulationsTitle));
  EXPECT_EQ(view->positionLabel->Text(), "12");
  EXPECT_EQ(view->NextEventTimestamp(), now + 3600);
  EXPECT_NE(view->timerLabel->Text().find("[00FF00]"), std::string::npos);
  // Without a coming event of its kind: "Soon", and the screen stays.
  notes->clear();
  model->YourPosition = 0;
  model->IsInTop = false;
  briefing->InitBriefing();
  EXPECT_EQ(view->NextEventTimestamp(), 0);
  EXPECT_EQ(view->timerLabel->Text(), "Soon");
  EXPECT_EQ(view->positionLabel->Text(), "--/--");
  EXPECT_FALSE(Shown(view->congratulationsTitle));
  Frames(120);
  EXPECT_EQ(Ui().ActiveScreen(), briefing);
}

}  // namespace
