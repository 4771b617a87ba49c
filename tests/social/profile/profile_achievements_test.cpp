// The achievements screen: which achievements form which groups and in what order, where a
// group opens, the total progress, and the account levels of the profile's version with their
// state and reward; the rows through real templates and presses.
#include "social/profile/profile_achievements_controller.h"

#include <gtest/gtest.h>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "net/sign_in_helpers.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/achievements_manager.h"
#include "social/profile/profile_achievement_views.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_test_fixture.h"
#include "wire/Achievement.h"
#include "wire/AchievementConfig.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/Config.h"
#include "wire/EventType.h"

namespace {

using T = wire::AchievementType;

// Leaves the progress unset, which the screen takes as completed: the garage counts made this way
// open on their last achievement. The value is set only when given, since an achievement without
// one does not match a group datum that has one.
Ptr<wire::Achievement> Done(T type, std::optional<int32_t> value = std::nullopt) {
  auto a = New<wire::Achievement>();
  a->SetType(type);
  if (value) a->SetValue(*value);
  return a;
}

// Open while the progress is below the maximum, completed once they are equal: 4 of 10 leaves an
// achievement open, 1 of 1 brings out the complete mark. It never sets a value.
Ptr<wire::Achievement> Partly(T type, int32_t progress, int32_t max) {
  auto a = Done(type);
  a->SetProgress(progress);
  a->SetMaxProgress(max);
  return a;
}

// Gives each test a profile with five active achievement types. A test first shapes the data with
// Achieved and Levels or with configs of its own, and only then calls Open, so that the page is
// built from what the test set.
class ProfileAchievementsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    // The view's template goes under the test folder, and the link below lets its other assets be
    // found by their profile path. Both calls throw when they fail, so a missing asset stops the
    // test here and not later as an empty page.
    fs::copy_file(ui::testing::SourceDir() + "/assets/profile/View-ProfileAchievements.yaml",
                  root_ / "test/View-ProfileAchievements.yaml");
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/profile", root_ / "profile");
    settings = DependencyInjector::Resolve<Settings>();
    // The profile gets a bare pointer to the settings, while the fixture's own Ptr members hold
    // both objects for the whole test.
    profile = New<Profile>(settings.get(), 5, "hash");
    settings->SetProfile(profile);
    // Two active types with points; event wins count for drag races only.
    auto record = New<wire::AchievementConfig>();
    // Five types make three groups: the first car alone, the two event wins together and the two
    // garage counts together. The tests find rows by index in that order, so a type added here
    // shifts what they expect.
    auto active = New<Set<T>>();
    for (T t : {T::CAR_FIRST_IN_GARAGE, T::EVENT_WON_10, T::EVENT_WON_100, T::CAR_IN_GARAGE_3,
                T::CAR_IN_GARAGE_5})
      active->Add(t);
    record->SetActiveAchievements(active);
    // Points are kept by type and then by value. The key -1 means that the achievement has no
    // value; for event wins the key is the number of the event type.
    auto points = New<Map<T, Ptr<Map<int32_t, int32_t>>>>();
    auto table = [](std::initializer_list<std::pair<int32_t, int32_t>> entries) {
      auto m = New<Map<int32_t, int32_t>>();
      for (auto [k, v] : entries) m->Set(k, v);
      return m;
    };
    const int32_t drag = static_cast<int32_t>(wire::EventType::CAREER);
    // This event type has points below but is missing from the supported types, so its wins are
    // listed only once they are completed.
    const int32_t gone = static_cast<int32_t>(wire::EventType::RATING_LADDER);
    points->Set(T::CAR_FIRST_IN_GARAGE, table({{-1, 1}}));
    // The unsupported type stands first in this table and last in the next one; in both cases only
    // the supported type's wins may join the active group.
    points->Set(T::EVENT_WON_10, table({{gone, 2}, {drag, 1}}));
    points->Set(T::EVENT_WON_100, table({{drag, 4}, {gone, 6}}));
    points->Set(T::CAR_IN_GARAGE_3, table({{-1, 2}}));
    points->Set(T::CAR_IN_GARAGE_5, table({{-1, 4}}));
    points->Set(T::RACE_FATALITY, table({{-1, 8}}));  // no longer active
    record->SetAchievementPoints(points);
    settings->AchievementConfig()->Update(record);
    // With one supported event type the wins make a single group of two. A second one would bring
    // a group of its own, as group ids differ by event type.
    settings->Config()->UpdateSupportedEventTypes(
        New<List<wire::EventType>>(std::vector{wire::EventType::CAREER}));
  }
  // Hands over a whole new set of achievements, so a test names everything the player has in one
  // call; a second call would replace the first.
  void Achieved(std::initializer_list<Ptr<wire::Achievement>> achievements) {
    auto set = New<Set<Ptr<wire::Achievement>>>();
    for (const auto& a : achievements) set->Add(a);
    profile->SetAllAchievements(set);
  }
  // Here profileLevel is the level already reached, so the next one is being worked for: Levels(1,
  // 300) makes level 1 passed, level 2 current with 300 of 1000 points, and level 3 future.
  void Levels(int32_t profileLevel, int32_t points) {
    auto config = New<wire::Config>();
    auto levels = New<List<Ptr<wire::AchievementLevel>>>();
    auto level = [&](int32_t n, int32_t version, int32_t need) {
      auto l = New<wire::AchievementLevel>();
      l->SetLevel(n);
      l->SetVersion(version);
      l->SetPoints(need);
      // The reward grows with the level so that rows can be told apart by it: level 2 gives 2 * 5
      // = 10.
      l->SetPremiumFunds(n * 5);
      levels->Add(l);
    };
    level(1, 2, 100);
    level(2, 2, 1000);
    // Placed between levels of version 2, so a screen that ignored the version would show four
    // rows instead of three.
    level(1, 1, 50);  // another version of the table
    level(3, 2, 5000);
    config->SetAchievementLevels(levels);
    settings->Config()->Update(config);
    // Set again after the update, because the config just handed over names no event types and the
    // groups of wins depend on them.
    settings->Config()->UpdateSupportedEventTypes(
        New<List<wire::EventType>>(std::vector{wire::EventType::CAREER}));
    // Picks the version 2 entries out of the table above. A test that wants another version has to
    // set it after this call.
    profile->SetAchievementLevelVersion(2);
    profile->SetAchievementLevel(profileLevel);
    profile->SetAchievementPoints(points);
  }
  // Opens the page and waits until it is shown. A timeout is recorded as a failure but does not
  // stop the test, and the result can be null, so callers assert on it before using it.
  ProfileAchievementsController* Open() {
    Ui().Open<ProfileAchievementsController>();
    ProfileAchievementsController* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      // Looked up anew on every poll, since the screen need not exist yet when the waiting begins.
      screen = Ui().GetScreen<ProfileAchievementsController>();
      return screen && screen->Shown();
    }));
    return screen;
  }
  // A missing label gives a text that no test expects, so the comparison fails instead of
  // dereferencing null.
  static std::string Text(const Ref<UiText>& label) { return label ? label->Text() : "(none)"; }

  Ptr<Settings> settings;
  Ptr<Profile> profile;
};

TEST_F(ProfileAchievementsTest, GroupsFollowTheActiveTypesThenTheCompletedOnesTheyDoNotList) {
  // The completed win of 10 is of the supported event type and so is already listed by its active
  // group. It must not come a second time, which would make six groups instead of five.
  Achieved({Done(T::RACE_FATALITY),
            Done(T::EVENT_WON_100, static_cast<int32_t>(wire::EventType::RATING_LADDER)),
            Done(T::EVENT_WON_10, static_cast<int32_t>(wire::EventType::CAREER))});
  // The groups are built from the settings alone, so no page is opened here.
  const auto groups = ProfileAchievementsController::BuildGroups(*settings);
  // First use: garage; the drag wins of 10 and 100 in one group; the garage counts; then the
  // inactive fatality and the wins of an event type no longer supported, completed only.
  ASSERT_EQ(groups.size(), 5u);
  EXPECT_EQ(groups[0].size(), 1u);
  EXPECT_FALSE(groups[0][0].Value.has_value()) << "a key below 0 is no value";
  ASSERT_EQ(groups[1].size(), 2u);
  EXPECT_EQ(groups[1][0].Type, T::EVENT_WON_10);
  EXPECT_EQ(groups[1][1].Type, T::EVENT_WON_100);
  EXPECT_EQ(groups[1][0].Value, static_cast<int32_t>(wire::EventType::CAREER));
  ASSERT_EQ(groups[2].size(), 2u);
  EXPECT_EQ(groups[2][0].Type, T::CAR_IN_GARAGE_3);
  // Taken from the points table of the second garage count, under its key -1.
  EXPECT_EQ(groups[2][1].Points, 4);
  EXPECT_EQ(groups[3][0].Type, T::RACE_FATALITY);
  // Only the win of 100 was completed for the unsupported event type. Its win of 10 has points too
  // but stays out, so the group holds one achievement.
  ASSERT_EQ(groups[4].size(), 1u);
  EXPECT_EQ(groups[4][0].Type, T::EVENT_WON_100);
  // The points are looked up by type and value together: 6 belongs to the unsupported event type,
  // while the same achievement for the supported one gives 4.
  EXPECT_EQ(groups[4][0].Points, 6);
  EXPECT_EQ(groups[4][0].AchievementSpriteName, "ticker_icon__0001_kubok_gold");
}

// Types of one family share an id whatever their step. Event wins also count the event type in: 78
// with no value, and 78 + 3 = 81 for the value 3.
TEST_F(ProfileAchievementsTest, GroupIdsShareOnePerFamilyAndOnePerEventType) {
  using C = ProfileAchievementsController;
  EXPECT_EQ(C::GroupId(T::CAR_SECOND_OF_CLASS_PRO, {}), 74);
  EXPECT_EQ(C::GroupId(T::EVENT_WINNING_SPREE_50, {}), 75);
  EXPECT_EQ(C::GroupId(T::EVENT_CAREER_STAGE_8_COMPLETE, {}), 76);
  EXPECT_EQ(C::GroupId(T::CAR_IN_GARAGE_20, {}), 77);
  EXPECT_EQ(C::GroupId(T::EVENT_WON_1000, 3), 81);
  EXPECT_EQ(C::GroupId(T::EVENT_WON_10, {}), 78);
  EXPECT_EQ(C::GroupId(T::RACE_FATALITY, {}), 30);
  // The percentage is cut, not rounded: 1234 of 5000 is 24.68 and gives 24, so 100 does not show
  // before the last point is in.
  EXPECT_EQ(C::TotalPercent(1234, 5000), 24);
  EXPECT_EQ(C::TotalPercent(5000, 5000), 100);
  // With no points to reach the result is 0, and nothing is divided by zero.
  EXPECT_EQ(C::TotalPercent(10, 0), 0);
}

TEST_F(ProfileAchievementsTest, AGroupOpensOnItsFirstOpenAchievementOrItsLastWhenAllAreDone) {
  Levels(1, 1234);
  Achieved({Done(T::CAR_IN_GARAGE_3), Done(T::CAR_IN_GARAGE_5), Done(T::CAR_FIRST_IN_GARAGE),
            Partly(T::EVENT_WON_10, 4, 10)});
  // The partly done win of 10 has no value: it matches no group datum, which all carry one.
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Text(screen->totalProgressLabel), "24%");
  Frames(2);  // the list switches its rows on in its next frame
  // One row for each active group. All the completed achievements belong to active types, so they
  // add no groups of their own.
  ASSERT_EQ(screen->Elements().size(), 3u);
  ProfileAchievementSubcontroller* garage = screen->Elements()[0];
  ProfileAchievementSubcontroller* wins = screen->Elements()[1];
  ProfileAchievementSubcontroller* counts = screen->Elements()[2];
  EXPECT_EQ(screen->Selected(), garage) << "the first row is selected";
  EXPECT_TRUE(garage->selectionFrame->ActiveSelf());
  EXPECT_FALSE(garage->leftButton->GameObject()->ActiveSelf()) << "one achievement, no arrows";
  EXPECT_FALSE(garage->rightButton->GameObject()->ActiveSelf());
  EXPECT_EQ(Text(garage->nameLabel).find('/'), std::string::npos) << "no index for one";
  EXPECT_TRUE(garage->completeMark->ActiveSelf());
  EXPECT_EQ(Text(garage->pointsLabel), "+1 AP");
  // Indices count from 0, so 1 is the second and last of the two garage counts.
  EXPECT_EQ(counts->SelectedAchievementIndex(), 1) << "all done: the last one";
  // Neither win counts as achieved, so the group opens on its first.
  EXPECT_EQ(wins->SelectedAchievementIndex(), 0);
  EXPECT_TRUE(wins->lockIcon->ActiveSelf());
  EXPECT_NE(Text(wins->nameLabel).find("  1/2"), std::string::npos);
  // Selecting the wins row by a press gives it the arrows; the right one steps on.
  Frames(30);
  Click(wins->GameObject()->Find("Sprite-MainCont"));
  Frames(2);
  EXPECT_EQ(screen->Selected(), wins);
  EXPECT_FALSE(garage->selectionFrame->ActiveSelf());
  // An arrow shows only where there is something to step to: on the first of two achievements just
  // the right one, and on the second just the left one.
  ASSERT_TRUE(wins->rightButton->GameObject()->ActiveSelf());
  EXPECT_FALSE(wins->leftButton->GameObject()->ActiveSelf());
  Frames(30);
  Click(wins->rightButton->GameObject());
  Frames(2);
  EXPECT_EQ(wins->SelectedAchievementIndex(), 1);
  EXPECT_NE(Text(wins->nameLabel).find("  2/2"), std::string::npos);
  EXPECT_FALSE(wins->rightButton->GameObject()->ActiveSelf());
  EXPECT_TRUE(wins->leftButton->GameObject()->ActiveSelf());
}

// A completed achievement that counts its progress shows its count beside its complete mark:
// the mark covers neither the count nor the points.
TEST_F(ProfileAchievementsTest, TheCompleteMarkKeepsClearOfTheProgressCountAndThePoints) {
  Levels(1, 0);
  // Progress of 1 out of 1 is completed and still has a count to show, which brings the mark and
  // the count up together.
  Achieved({Partly(T::CAR_FIRST_IN_GARAGE, 1, 1)});
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(2);
  ASSERT_FALSE(screen->Elements().empty());
  ProfileAchievementSubcontroller* garage = screen->Elements()[0];
  ASSERT_TRUE(garage->completeMark->ActiveSelf());
  EXPECT_EQ(Text(garage->progressLabel), "1");
  // World rectangles are used because the mark and the labels may have different parents, and
  // local ones could not be compared.
  auto box = [](SceneObject* o) { return o->GetComponent<UiRect>()->WorldRect(); };
  // Two boxes are apart when one ends before the other begins on either axis. Touching edges pass:
  // a box ending at x = 10 is clear of one that starts at 10.
  auto apart = [](const ui::Rect& a, const ui::Rect& b) {
    return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
  };
  const ui::Rect mark = box(garage->completeMark.get());
  EXPECT_TRUE(apart(mark, box(garage->progressLabel->GameObject()))) << "the mark covers the count";
  EXPECT_TRUE(apart(mark, box(garage->pointsLabel->GameObject()))) << "the mark covers the points";
}

// The group that becomes selected takes the keys' and the pad's focus: the keys go on from it,
// and a screen opened by the keys stands on its first group.
TEST_F(ProfileAchievementsTest, TheSelectedGroupTakesTheKeysFocus) {
  Levels(1, 0);
  Achieved({Partly(T::EVENT_WON_10, 4, 10)});
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(30);
  ASSERT_EQ(screen->Elements().size(), 3u);
  auto row = [&](size_t k) { return screen->Elements()[k]->GameObject(); };
  auto framed = [&](size_t k) {
    return row(k)->GetComponent<ProfileAchievementSubcontroller>()->selectionFrame->ActiveSelf();
  };
  // Nothing is focused by hand before this, so landing on the second row also shows that the
  // first, selected on opening, already had the focus.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), row(1)) << "down from the first group";
  // The frame goes where the ring goes: one row is chosen, and its arrows are the keys' way on.
  EXPECT_EQ(screen->Selected(), screen->Elements()[1]);
  EXPECT_TRUE(framed(1));
  EXPECT_FALSE(framed(0));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), row(1)->Find("Button-ScrollRight"))
      << "right from the group steps to its next achievement's arrow";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  // Return pressed the arrow that held the focus, which moved the group from its first achievement
  // to its second; the row stays the selected one.
  EXPECT_EQ(screen->Elements()[1]->SelectedAchievementIndex(), 1);
  EXPECT_TRUE(framed(1));

  Click(row(2)->Find("Sprite-MainCont"));
  Frames(30);
  ASSERT_EQ(screen->Selected(), screen->Elements()[2]);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(5);
  // The keys were last on the second row's arrow. Going up reaches the second row because the
  // press had moved the focus to the third.
  EXPECT_EQ(Ui().InputModule()->Selected(), row(1)) << "up from the group chosen by a press";

  Escape();
  // The closed page has to be gone first, or Open could find it and return it in place of the new
  // one.
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ProfileAchievementsController>(); }));
  // The focus on opening is checked for a player who uses the keys, so the test makes sure that
  // the module is still in that mode.
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(30);
  EXPECT_EQ(Ui().InputModule()->Selected(), screen->Elements()[0]->GameObject())
      << "opened by the keys, they stand on the first group";
}

TEST_F(ProfileAchievementsTest, LevelsOfTheProfilesVersionShowTheirStateAndReward) {
  Levels(1, 300);
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(2);  // the list switches its rows on in its next frame
  auto rows = screen->levelsList->GameObject()
                  ->GetComponentsInChildren<ProfileAchievementLevelSubcontroller>();
  ASSERT_EQ(rows.size(), 3u) << "the level of another version is left out";
  using S = ProfileAchievementLevelSubcontroller::State;
  EXPECT_EQ(rows[0]->GetState(), S::Passed);
  EXPECT_EQ(rows[1]->GetState(), S::Current);
  EXPECT_EQ(rows[2]->GetState(), S::Future);
  // The bar belongs to the level being worked for; a passed row hides it.
  EXPECT_TRUE(rows[1]->progress->ActiveSelf());
  EXPECT_FALSE(rows[0]->progress->ActiveSelf());
  EXPECT_EQ(Text(rows[1]->progressLabel),
            Localize("labelAchievementPoints", std::string("[fffd2e]300[-]/1000")))
      << "the points in the toolkit's colour codes, then the level's points";
  EXPECT_TRUE(rows[1]->progressLabel->codes) << "the label reads the colour codes";
  // The ring round the icon takes the gradient of its row's state.
  for (auto [row, gradient] :
       {std::pair{rows[0], &rows[0]->passedGradient}, std::pair{rows[1], &rows[1]->currentGradient},
        std::pair{rows[2], &rows[2]->futureGradient}}) {
    // Without this check two empty gradients would compare equal and prove nothing about the ring.
    ASSERT_FALSE(gradient->empty());
    EXPECT_EQ(row->iconBorder->fill, *gradient);
  }
  EXPECT_NE(rows[0]->passedGradient, rows[1]->currentGradient);
  EXPECT_NE(rows[1]->currentGradient, rows[2]->futureGradient);
  EXPECT_EQ(Text(rows[1]->premiumBonusLabel), "10");
  // These levels grant premium funds and name no car, so the row shows the funds' icon and hides
  // the car's.
  EXPECT_TRUE(rows[1]->premiumIcon->GameObject()->ActiveSelf());
  EXPECT_FALSE(rows[1]->carIcon->GameObject()->ActiveSelf());
  EXPECT_EQ(Text(rows[1]->nameLabel), "Level 2");
  EXPECT_EQ(Text(screen->totalProgressLabel), "6%") << "300 of the last level's 5000";
}

// Builds its own table of 14 levels, because the three of the Levels helper are too few to tell
// whether the list has scrolled.
TEST_F(ProfileAchievementsTest, TheLevelsOpenOnTheLevelBeingWorkedFor) {
  auto config = New<wire::Config>();
  auto levels = New<List<Ptr<wire::AchievementLevel>>>();
  for (int32_t n = 1; n <= 14; ++n) {
    auto l = New<wire::AchievementLevel>();
    l->SetLevel(n);
    l->SetVersion(2);
    l->SetPoints(n * 100);
    l->SetPremiumFunds(n);
    levels->Add(l);
  }
  config->SetAchievementLevels(levels);
  settings->Config()->Update(config);
  profile->SetAchievementLevelVersion(2);
  // Level 9 is reached, so level 10 is the current one. Rows count from 0, which puts it in row 9.
  profile->SetAchievementLevel(9);
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(3);
  ASSERT_EQ(screen->levelsList->Count(), 14);
  // Row names are padded to four digits, so row 9 is Element-0009. The path has to match the
  // object names in the view letter by letter.
  auto row = [&](int k) {
    return screen->GameObject()->Find(Format("AchieventLevels/List/Element-{0:D4}", k));
  };
  ASSERT_NE(row(9), nullptr);
  // Brings the layout up to date before any rectangle is measured.
  Ui().Canvas()->Rebuild();
  // The list itself moves as it scrolls; its parent is the fixed window through which the rows are
  // seen.
  const ui::Rect view =
      screen->levelsList->GameObject()->Parent()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect current = row(9)->GetComponent<UiRect>()->WorldRect();
  EXPECT_EQ(row(9)->GetComponent<ProfileAchievementLevelSubcontroller>()->GetState(),
            ProfileAchievementLevelSubcontroller::State::Current);
  EXPECT_GE(current.y0, view.y0) << "level 10 is in view";
  EXPECT_LE(current.y1, view.y1) << "level 10 is in view";
  // The current level has to stand near the middle of the window, at most one row's height away
  // from it, and not merely somewhere in view.
  EXPECT_NEAR(current.Center().y, view.Center().y, current.Height());
  // The list may have no object for a row far out of view, may have it switched off, or may keep
  // it above the window; each of these counts as scrolled by.
  EXPECT_TRUE(row(0) == nullptr || !row(0)->ActiveInHierarchy() ||
              row(0)->GetComponent<UiRect>()->WorldRect().y1 < view.y0)
      << "level 1 scrolled by";
}

// Twelve groups outgrow the groups' window. The keys walk down to the last group, each one
// whole in the window as they reach it, and Return makes the group the keys are on the selected
// one; the wheel over a row brings the first group back to the window's top; a drag moves the
// rows and lets go without selecting the row it began on.
TEST_F(ProfileAchievementsTest, ALongListOfGroupsScrollsByKeysWheelAndDragAndReturnSelects) {
  // None of these types shares a group with another, so twelve types give twelve rows.
  const std::vector<T> types = {T::UPGRADE_FIRST,
                                T::UPGRADE_ALL_FOR_CAR,
                                T::RACE_FATALITY,
                                T::RACE_SPEED_RECORD_DISTANCE_1,
                                T::RACE_SPEED_RECORD_DISTANCE_1_2,
                                T::RACE_SPEED_RECORD_DISTANCE_1_4,
                                T::RACE_SPEED_RECORD_DISTANCE_1_8,
                                T::RACE_TIME_RECORD_DISTANCE_1,
                                T::RACE_TIME_RECORD_DISTANCE_1_2,
                                T::RACE_TIME_RECORD_DISTANCE_1_4,
                                T::EVENT_TASTED,
                                T::EVENT_LOSS_SPREE};
  auto record = New<wire::AchievementConfig>();
  auto active = New<Set<T>>();
  auto points = New<Map<T, Ptr<Map<int32_t, int32_t>>>>();
  for (T t : types) {
    active->Add(t);
    auto m = New<Map<int32_t, int32_t>>();
    m->Set(-1, 5);
    points->Set(t, m);
  }
  record->SetActiveAchievements(active);
  record->SetAchievementPoints(points);
  // Takes the place of the five types from the set-up, so the row indices below follow this list
  // alone.
  settings->AchievementConfig()->Update(record);
  Levels(1, 0);
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(5);
  const size_t last = types.size() - 1;
  auto row = [&](size_t k) {
    return screen->GameObject()->Find(Format("Achievements/List/Element-{0:D4}", k));
  };
  // Rebuilds the canvas on every call, since the rows move between measurements.
  auto rect = [&](size_t k) {
    Ui().Canvas()->Rebuild();
    return row(k)->GetComponent<UiRect>()->WorldRect();
  };
  SceneObject* windowObject = screen->GameObject()->Find("Achievements");
  ASSERT_NE(windowObject, nullptr);
  Ui().Canvas()->Rebuild();
  const ui::Rect window = windowObject->GetComponent<UiRect>()->ClipWorldRect();
  // A row that is missing or switched off counts as outside. The half unit of slack keeps rounding
  // from failing a row that sits exactly on the window's edge.
  auto inside = [&](size_t k) {
    SceneObject* o = row(k);
    if (!o || !o->ActiveInHierarchy()) return false;
    const ui::Rect r = rect(k);
    return r.y0 >= window.y0 - 0.5f && r.y1 <= window.y1 + 0.5f;
  };
  ASSERT_TRUE(inside(0));
  // Kept from the unscrolled list, as the mark that the wheel has to return to and the drag is
  // measured from.
  const float top = rect(0).y0;
  EXPECT_FALSE(inside(last)) << "the last group starts out of view";
  auto frameOf = [&](size_t k) {
    return row(k)->GetComponent<ProfileAchievementSubcontroller>()->selectionFrame->ActiveSelf();
  };
  EXPECT_TRUE(frameOf(0)) << "the first group opens selected";

  // Down by the keys to the last group, each one whole in the window; Return selects it.
  Ui().InputModule()->SetSelected(row(0));
  Frames(20);
  // Each press must move the focus by exactly one row, so the k-th press lands on row k; the
  // frames after it let the scrolling settle before the row is measured.
  for (size_t k = 1; k <= last; ++k) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(20);
    ASSERT_NE(row(k), nullptr) << "group " << k;
    ASSERT_EQ(Ui().InputModule()->Selected(), row(k)) << "group " << k;
    EXPECT_TRUE(inside(k)) << "group " << k << " is cut by the window";
  }
  // Moving the focus and choosing are checked separately: the selection is read only after Return.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(screen->Selected(), row(last)->GetComponent<ProfileAchievementSubcontroller>());
  EXPECT_TRUE(frameOf(last));
  // The focus is dropped before the wheel turns, so the last row does not hold it while the list
  // scrolls away from that end.
  Ui().InputModule()->SetSelected(nullptr);
  Frames(10);

  // The wheel over a row, away from the player, back up to the first group at the top.
  const glm::vec2 over = CentreOf(row(last - 1));
  // Forty steps are meant to be more than the way up needs, so the check after them also covers
  // that the list does not run past its top.
  for (int i = 0; i < 40; ++i) Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(1)});
  Frames(20);
  ASSERT_TRUE(inside(0)) << "the wheel reaches the first group";
  EXPECT_NEAR(rect(0).y0, top, 1) << "and stops at the top";

  // A drag up by a few rows: they follow, and letting go selects nothing new.
  const float scale = Ui().Canvas()->Scale();
  const glm::vec2 from = CentreOf(row(2));
  Frame({Mouse(SDL_MOUSEMOTION, from), Mouse(SDL_MOUSEBUTTONDOWN, from)});
  for (int step = 1; step <= 10; ++step)
    Frame({Mouse(SDL_MOUSEMOTION, from - glm::vec2(0, 30.0f * step * scale))});
  // Measured while the button is still held, so nothing the list does after the release can affect
  // it.
  const float dragged = rect(0).y0;
  EXPECT_LT(dragged, top - 200) << "the rows follow the drag";
  // Released at the point of the last move, so the release adds no movement of its own.
  Frame({Mouse(SDL_MOUSEBUTTONUP, from - glm::vec2(0, 300 * scale))});
  Frames(30);
  // Still the last row, chosen by Return before the wheel and the drag.
  EXPECT_EQ(screen->Selected(), row(last)->GetComponent<ProfileAchievementSubcontroller>())
      << "a drag is no press";
  EXPECT_FALSE(frameOf(2));
}

// A platform with a game service; its achievements interface counted.
class GameServicesHere : public GooglePlusLoginHelper {
 public:
  // Enough for the page to offer the platform's button; everything else stays as the base class
  // has it.
  bool IsGooglePlayAvailable() override { return true; }
};
class CountingAchievements : public AchievementsManager {
 public:
  int shown = 0;
  // Only counts the call and does not pass it on to the base class, so the test can read how often
  // the button asked for the platform's screen.
  void ShowAchievementsUi() override { ++shown; }
};

TEST_F(ProfileAchievementsTest, WithoutAGameServiceThereIsNoPlatformsAchievementsButton) {
  Levels(1, 0);
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->platformAchievementsButton->ActiveSelf());
  EXPECT_FALSE(screen->levelsEmptyLabel->ActiveSelf()) << "the levels are listed";
}

TEST_F(ProfileAchievementsTest, WithoutLevelsOfItsVersionTheLevelsSaySo) {
  Levels(1, 0);
  // Has to follow Levels, which sets version 2. The table holds versions 1 and 2 only, so nothing
  // matches 7 and the list stays empty although levels exist.
  profile->SetAchievementLevelVersion(7);
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->levelsList->Count(), 0);
  EXPECT_TRUE(screen->levelsEmptyLabel->ActiveSelf());
  SceneObject* none = screen->GameObject()->Find("Achievements/Empty");
  // Passes both when the view has no such object and when it is switched off.
  EXPECT_FALSE(none && none->ActiveSelf()) << "the achievements are listed";
}

// A server that sends no achievements: the column says so, as the levels' does, instead of
// standing blank.
TEST_F(ProfileAchievementsTest, WithoutAchievementsTheAchievementsSaySo) {
  Levels(1, 0);
  // This config has neither active types nor points, and the player has completed nothing, so no
  // group can come from either source.
  settings->AchievementConfig()->Update(New<wire::AchievementConfig>());
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->achievementsList->Count(), 0);
  SceneObject* empty = screen->GameObject()->Find("Achievements/Empty");
  ASSERT_TRUE(empty && empty->ActiveInHierarchy()) << "a blank column";
  EXPECT_EQ(empty->GetComponent<UiText>()->Text(), Localize("labelAchievementsNone"));
}

TEST_F(ProfileAchievementsTest, WithAGameServiceItsButtonShowsThePlatformsAchievements) {
  // Both replacements are made before the page opens, so the page finds the game service present
  // and its button reaches the counting manager.
  DependencyInjector::ReplaceComponent<GooglePlusLoginHelper>(New<GameServicesHere>());
  auto achievements = New<CountingAchievements>();
  DependencyInjector::ReplaceComponent<AchievementsManager>(achievements);
  Levels(1, 0);
  ProfileAchievementsController* screen = Open();
  ASSERT_NE(screen, nullptr);
  // Looks at the parents as well: a button switched on inside a hidden parent could not be
  // pressed.
  ASSERT_TRUE(screen->platformAchievementsButton->ActiveInHierarchy());
  Frames(30);
  Click(screen->platformAchievementsButton.get());
  Frames(2);
  EXPECT_EQ(achievements->shown, 1);
}

}  // namespace
