// A team's boosters as an offline member sees them: one row per booster kind, the kind whose
// only variant needs more rating than the team has is locked and shows the rank it needs, and
// a member who presses the activate button of an available kind is told that only the leader
// may. The texts of a booster's effect and time left follow its kind and state.
#include "teams/screens/team_boosters_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "offline/teams/offline_teams_manager.h"
#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_info_screen.h"
#include "teams/team_rank_data.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/contrast.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/Price.h"
#include "wire/Team.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/thrift_extensions.h"

namespace {

using ui::testing::Contrast;

class TeamBoostersScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
  // The boosters of the offline world's first team, which the player has joined, shown with
  // that rating to a player who drives the game by keys; null when they do not come up.
  TeamBoostersController* OpenByKeysAsMember(int32_t rating) {
    auto teams = DependencyInjector::Resolve<TeamsManager>();
    Ptr<wire::Team> team = static_cast<OfflineTeamsManager&>(*teams).Teams()->operator[](0);
    Ptr<Object> owner = New<Object>();
    bool joined = false;
    teams->TeamJoin(DependencyInjector::Resolve<Settings>()->Profile().get(), team->Id(),
                    Ptr<wire::Price>(), {{owner, [&](Ptr<wire::Team>) { joined = true; }}}, {});
    if (!Until([&] { return joined; })) return nullptr;
    Ptr<wire::Team> shown = ThriftExtensions::Clone(team);
    shown->SetRating(rating);
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(2);
    if (!Ui().InputModule()->KeysInUse()) return nullptr;
    auto* screen = Ui().Open<TeamBoostersController>();
    if (!screen) return nullptr;
    screen->Init(shown);
    if (!Until([&] { return screen->Shown() && Ui().IsInputEnabled(); })) return nullptr;
    Frames(2);
    return screen;
  }
};

TEST_F(TeamBoostersScreenTest, AMemberSeesEveryKindAndIsToldOnlyTheLeaderActivates) {
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  auto& offline = static_cast<OfflineTeamsManager&>(*teams);
  Ptr<wire::Team> team = offline.Teams()->operator[](0);
  Ptr<Object> owner = New<Object>();
  bool joined = false;
  teams->TeamJoin(DependencyInjector::Resolve<Settings>()->Profile().get(), team->Id(),
                  Ptr<wire::Price>(), {{owner, [&](Ptr<wire::Team>) { joined = true; }}}, {});
  ASSERT_TRUE(Until([&] { return joined; }));

  // The offline blueprint booster needs a rating of 1; the other kinds have no variant here.
  Ptr<wire::Team> shown = ThriftExtensions::Clone(team);
  shown->SetRating(5);
  auto* screen = Ui().Open<TeamBoostersController>();
  ASSERT_NE(screen, nullptr);
  screen->Init(shown);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  std::vector<TeamBoostersItemSubcontroller*> kinds = screen->Kinds();
  // Every kind but the one that is no booster, in kind order.
  ASSERT_EQ(kinds.size(), 4u);
  EXPECT_EQ(kinds[0]->Booster()->Type(), wire::TeamBonusType::BLUEPRINT_DROP);
  EXPECT_EQ(screen->SelectedKind(), kinds[0]);
  EXPECT_FALSE(kinds[0]->Booster()->Locked());
  EXPECT_EQ(kinds[0]->availabilityLabel->Text(), Localize("labelAvailable"));
  ASSERT_EQ(screen->Variants().size(), 1u);
  EXPECT_EQ(screen->SelectedVariant(), screen->Variants()[0]);
  EXPECT_EQ(screen->Variants()[0]->descriptionLabel->Text(), "+20%");
  // The price and the team's points carry the booster points' mark, as priced buttons do.
  const std::string mark = "<sprite name=\"star\"> ";
  EXPECT_EQ(screen->activateTeamBoosterButtonPriceLabel->Text(),
            mark + std::to_string(screen->Variants()[0]->BoosterVariant()->BonusPointsPrice()));
  EXPECT_EQ(screen->teamBoosterPointsLabel->Text(), mark + std::to_string(shown->BonusPoints()));
  // A member may not activate: the button is off and a press says why.
  EXPECT_FALSE(screen->activateTeamBoosterButton->Interactable());
  EXPECT_EQ(screen->LockMessage(), "errorTeamBoostersActivationRestrictedForNonLeaders");
  Click(screen->activateTeamBoosterButton->GameObject());
  Frames(2);
  EXPECT_TRUE(Ticked("errorTeamBoostersActivationRestrictedForNonLeaders"));

  // A kind without a variant the team can reach is locked: no variants, no points.
  Frames(20);
  Click(kinds[1]->GameObject());
  Frames(20);
  EXPECT_EQ(screen->SelectedKind(), kinds[1]);
  EXPECT_TRUE(kinds[1]->Booster()->Locked());
  EXPECT_EQ(kinds[1]->availabilityLabel->Text(), Localize("labelLocked"));
  EXPECT_TRUE(screen->selectedTeamBoosterLockedRoot->ActiveSelf());
  EXPECT_FALSE(screen->selectedTeamBoosterVariantsRoot->ActiveSelf());
  EXPECT_FALSE(screen->teamBoosterPointsRoot->ActiveSelf());
  EXPECT_TRUE(screen->LockMessage().empty());
  // No variant offers this kind, so the button names no price.
  EXPECT_EQ(screen->activateTeamBoosterButtonPriceLabel->Text(), "");
  // The cost on the disabled button reads against its dark fill as well as its label does.
  EXPECT_FALSE(screen->activateTeamBoosterButton->Interactable());
  Frames(2);
  SceneObject* activate = screen->activateTeamBoosterButton->GameObject();
  UiColor fill;
  ASSERT_TRUE(UiColor::Parse(activate->GetComponent<UiPlate>()->fill, fill));
  const UiColor cost = screen->activateTeamBoosterButtonPriceLabel->Color();
  const UiColor label = activate->Find("Label")->GetComponent<UiText>()->Color();
  EXPECT_EQ(cost, label);
  EXPECT_GE(Contrast(cost, fill), 4.5) << activate->GetComponent<UiPlate>()->fill;
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamBoostersController>(); }));
}

// The time left of a running booster counts down in the chosen kind's panel as it does on the
// kind's own row.
TEST_F(TeamBoostersScreenTest, TheChosenKindsTimeLeftCountsDownInThePanel) {
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  auto& offline = static_cast<OfflineTeamsManager&>(*teams);
  Ptr<wire::Team> shown = ThriftExtensions::Clone(offline.Teams()->operator[](0));
  shown->SetRating(5);
  auto settings = DependencyInjector::Resolve<Settings>();
  auto running = New<wire::TeamBonus>();
  running->SetType(wire::TeamBonusType::BLUEPRINT_DROP);
  running->SetPercent(20);
  running->SetActive(true);
  running->SetExpirationTime(static_cast<int32_t>(settings->CurrentServerTimestamp()) + 3600);
  shown->Bonuses()->Add(running);
  auto* screen = Ui().Open<TeamBoostersController>();
  ASSERT_NE(screen, nullptr);
  screen->Init(shown);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  TeamBoostersItemSubcontroller* kind = screen->Kinds()[0];
  ASSERT_EQ(screen->SelectedKind(), kind);
  UiText* panel = screen->selectedTeamBoosterAvailabilityLabel.get();
  const std::string first = panel->Text();
  ASSERT_FALSE(first.empty());
  Frames(3 * 60);
  EXPECT_NE(panel->Text(), first);
  EXPECT_EQ(panel->Text(), kind->availabilityLabel->Text());
  // Another kind chosen: the running one's countdown no longer writes into the panel.
  screen->SelectKind(screen->Kinds()[1]);
  Frames(2 * 60);
  EXPECT_EQ(panel->Text(), Localize("labelLocked"));
}

// By keys the panel follows the ring: Down onto the locked kind shows what it needs, Up back
// onto the first shows its variant again, and Right onto the variant keeps it chosen.
TEST_F(TeamBoostersScreenTest, ThePanelFollowsTheKeysThroughTheKinds) {
  auto* screen = OpenByKeysAsMember(5);
  ASSERT_NE(screen, nullptr);
  const std::vector<TeamBoostersItemSubcontroller*> kinds = screen->Kinds();
  ASSERT_EQ(kinds.size(), 4u);
  // The keys start on the first kind, not on the list that holds the kinds.
  SceneObject* selected = Ui().InputModule()->Selected();
  ASSERT_EQ(selected, kinds[0]->GameObject()) << (selected ? selected->Path() : "none");
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  ASSERT_EQ(Ui().InputModule()->Selected(), kinds[1]->GameObject());
  EXPECT_EQ(screen->SelectedKind(), kinds[1]);
  EXPECT_TRUE(kinds[1]->selectionRoot->ActiveSelf());
  EXPECT_FALSE(kinds[0]->selectionRoot->ActiveSelf());
  EXPECT_TRUE(screen->selectedTeamBoosterLockedRoot->ActiveSelf());
  EXPECT_TRUE(screen->Variants().empty());
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(2);
  ASSERT_EQ(Ui().InputModule()->Selected(), kinds[0]->GameObject());
  EXPECT_EQ(screen->SelectedKind(), kinds[0]);
  EXPECT_FALSE(screen->selectedTeamBoosterLockedRoot->ActiveSelf());
  ASSERT_EQ(screen->Variants().size(), 1u);
  TeamBoosterVariantsItemSubcontroller* variant = screen->Variants()[0];
  EXPECT_EQ(screen->SelectedVariant(), variant);
  Ui().InputModule()->SetSelected(variant->GameObject());
  Frames(2);
  EXPECT_EQ(screen->SelectedKind(), kinds[0]);
  EXPECT_EQ(screen->SelectedVariant(), variant);
  EXPECT_TRUE(variant->selectionRoot->ActiveSelf());
}

// The chosen kind and the chosen variant stand on the look's white plate of a selection, in ink
// that reads on it, where the other kinds keep the row's dark plate; lime, which means go and
// the player's own, marks neither.
TEST_F(TeamBoostersScreenTest, TheChosenKindAndVariantStandOnTheWhitePlate) {
  auto* screen = OpenByKeysAsMember(5);
  ASSERT_NE(screen, nullptr);
  const std::vector<TeamBoostersItemSubcontroller*> kinds = screen->Kinds();
  ASSERT_GE(kinds.size(), 2u);
  ASSERT_EQ(screen->Variants().size(), 1u);
  auto fill = [](Component* c) { return c->GameObject()->GetComponent<UiPlate>()->fill; };
  auto noLime = [](Component* c) {
    for (UiPlate* p : c->GameObject()->GetComponentsInChildren<UiPlate>(true))
      if (p->fill == "volt") return false;
    return true;
  };
  const uint32_t white = 0xFFFFFFFF;
  for (int step = 0; step < 2; ++step) {
    TeamBoostersItemSubcontroller* chosen = kinds[step];
    TeamBoostersItemSubcontroller* other = kinds[1 - step];
    ASSERT_EQ(screen->SelectedKind(), chosen);
    Frames(2);
    EXPECT_EQ(fill(chosen), "selected") << step;
    EXPECT_NE(fill(other), "selected") << step;
    EXPECT_TRUE(noLime(chosen)) << step;
    EXPECT_GE(Contrast(chosen->nameLabel->Color(), white), 4.5) << step;
    EXPECT_GE(Contrast(chosen->availabilityLabel->Color(), white), 4.5) << step;
    EXPECT_GE(Contrast(chosen->iconSprite->Color(), white), 4.5) << step;
    // A locked kind's lock reads on the white plate as the name beside it does, and takes its
    // own paler colour again on the dark plate.
    auto lock = [](TeamBoostersItemSubcontroller* k) {
      return k->lockIconRoot->GetComponent<UiPicture>();
    };
    if (chosen->Booster()->Locked()) {
      EXPECT_GE(Contrast(lock(chosen)->Color(), white), 4.5) << step;
    }
    if (other->Booster()->Locked()) {
      EXPECT_LT(Contrast(lock(other)->Color(), white), 3.5) << step;
    }
    // The kind that lost the choice reads light on its dark plate again.
    EXPECT_LT(Contrast(other->nameLabel->Color(), white), 1.5) << step;
    if (step == 0) {
      TeamBoosterVariantsItemSubcontroller* variant = screen->Variants()[0];
      EXPECT_EQ(fill(variant), "selected");
      EXPECT_TRUE(noLime(variant));
      EXPECT_GE(Contrast(variant->descriptionLabel->Color(), white), 4.5);
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Frames(2);
    }
  }
  // Chosen by a click, the kind under the resting pointer keeps the white plate its ink needs.
  Click(kinds[0]->GameObject());
  Frames(2);
  ASSERT_EQ(screen->SelectedKind(), kinds[0]);
  EXPECT_EQ(fill(kinds[0]), "selected");
  EXPECT_NE(fill(kinds[1]), "selected");
  EXPECT_LT(Contrast(kinds[1]->lockIconRoot->GetComponent<UiPicture>()->Color(), white), 3.5);
}

// Right from a kind goes into its panel beside the list, to the panel's nearest control (the
// open kind's variant), and from a locked kind, whose panel holds only the disabled activate
// button with nothing to say, the keys stay on the kind instead of jumping up to the top bar's
// shop button. A member's disabled activate button says why when pressed: Down from the
// variant reaches it, ringed over its dimmed look, and Return tells that only the leader may.
TEST_F(TeamBoostersScreenTest, RightFromAKindGoesIntoItsPanelOrStaysOnTheKind) {
  auto* screen = OpenByKeysAsMember(5);
  ASSERT_NE(screen, nullptr);
  const std::vector<TeamBoostersItemSubcontroller*> kinds = screen->Kinds();
  ASSERT_EQ(kinds.size(), 4u);
  auto chosen = [&] { return Ui().InputModule()->Selected(); };
  auto name = [&] { return chosen() ? chosen()->Path() : std::string("nothing"); };
  ASSERT_EQ(chosen(), kinds[0]->GameObject());
  ASSERT_EQ(screen->Variants().size(), 1u);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(2);
  EXPECT_EQ(chosen(), screen->Variants()[0]->GameObject()) << name();
  SceneObject* activate = screen->activateTeamBoosterButton->GameObject();
  ASSERT_FALSE(screen->activateTeamBoosterButton->Interactable());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  EXPECT_EQ(chosen(), activate) << name();
  EXPECT_EQ(activate->GetComponent<UiStyled>()->State(), "disabled+focus");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_TRUE(Ticked("errorTeamBoostersActivationRestrictedForNonLeaders"));
  Ui().InputModule()->SetSelected(kinds[1]->GameObject());
  Frames(2);
  ASSERT_TRUE(screen->selectedTeamBoosterLockedRoot->ActiveSelf());
  ASSERT_FALSE(screen->activateTeamBoosterButton->Interactable());
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(2);
  EXPECT_EQ(chosen(), kinds[1]->GameObject()) << name();
}

// Texts and settings read the data folder, so a test of them run alone gets one of its own.
class TeamBoosterTextsTest : public testing::Test {
 protected:
  TeamBoosterTextsTest() {
    platform::SetCurrentFolders({folder_.path(), folder_.path() / "cache"});
    platform::CurrentFolders().Create();
  }
  testing_support::TempFolder folder_;
};

TEST_F(TeamBoosterTextsTest, TheEffectAndTheTimeLeftFollowTheKindAndTheState) {
  using Item = TeamBoostersItemSubcontroller;
  wire::TeamBonus b;
  b.SetPercent(20);
  b.SetActive(true);
  b.SetExpirationTime(1000 + 3661);
  b.SetType(wire::TeamBonusType::BLUEPRINT_DROP);
  EXPECT_EQ(Item::GetBonusText(b), "+20%");
  b.SetType(wire::TeamBonusType::CREW_COOLDOWN);
  EXPECT_EQ(Item::GetBonusText(b), "-20%");
  b.SetType(wire::TeamBonusType::CREW_PROMOTER_COOLDOWN_IN_MINUTES);
  EXPECT_EQ(Item::GetBonusText(b), "");
  EXPECT_NE(Item::GetAvailabilityText(b, 1000), Localize("labelAvailable"));
  EXPECT_FALSE(Item::GetAvailabilityText(b, 1000).empty());
  b.SetActive(false);
  EXPECT_EQ(Item::GetBonusText(b), "");
  EXPECT_EQ(Item::GetAvailabilityText(b, 1000), Localize("labelAvailable"));
  b.SetLocked(true);
  EXPECT_EQ(Item::GetAvailabilityText(b, 1000), Localize("labelLocked"));
}

}  // namespace

TEST_F(TeamBoostersScreenTest, TheTeamCardShowsTheRunningBoostersWithTheirEffect) {
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  auto& offline = static_cast<OfflineTeamsManager&>(*teams);
  Ptr<wire::Team> team = offline.Teams()->operator[](1);
  auto add = [&](wire::TeamBonusType type, int32_t percent, bool active) {
    auto bonus = New<wire::TeamBonus>();
    bonus->SetType(type);
    bonus->SetPercent(percent);
    bonus->SetActive(active);
    team->Bonuses()->Add(bonus);
  };
  add(wire::TeamBonusType::BLUEPRINT_DROP, 20, true);
  add(wire::TeamBonusType::CREW_COOLDOWN, 15, true);
  add(wire::TeamBonusType::ADDITIONAL_CONSUMABLE_SPONSORED_EVENT, 30, false);
  auto* info = Ui().Open<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  info->Init(team->Id());
  ASSERT_TRUE(Until([&] { return info->Shown() && info->Team() && Ui().IsInputEnabled(); }));
  TeamBoostersApplier* strip = info->teamBoostersApplier.get();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->ActiveCount(), 2);
  auto label = [](SceneObject* o) { return o->Find("Label")->GetComponent<UiText>()->Text(); };
  ASSERT_TRUE(strip->boosterBlueprint->ActiveSelf());
  EXPECT_EQ(label(strip->boosterBlueprint.get()), "+20%");
  ASSERT_TRUE(strip->boosterCrewCooldown->ActiveSelf());
  EXPECT_EQ(label(strip->boosterCrewCooldown.get()), "-15%");
  // The rank's own bonus leads; a booster that does not run stays off.
  const int32_t passive =
      TeamRankData::GetTeamRank(team->Rating(), DependencyInjector::Resolve<Settings>().get())
          .PassiveBonusInPercent;
  ASSERT_GE(passive, 1);
  ASSERT_TRUE(strip->boosterCash->ActiveSelf());
  EXPECT_EQ(label(strip->boosterCash.get()), "+" + std::to_string(passive) + "%");
  EXPECT_FALSE(strip->boosterSecondConsumable->ActiveSelf());
  EXPECT_FALSE(strip->boosterPromoter->ActiveSelf());
}
