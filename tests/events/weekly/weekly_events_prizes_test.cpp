// The weekly events' place prizes as an offline player meets them: the league standings'
// prizes button pages through the group's place ranges by mouse and by keys; a finished
// event's result comes once per event from the lobby's popups, shows the player's place and
// what he won, and passes the lobby on when it is closed. The ranges follow the server's place
// list whatever its order.
#include "events/weekly/weekly_events_prizes_screen.h"

#include <gtest/gtest.h>

#include "../event_lobby_fixture.h"

#include "career/briefings/after_race_tips_screen.h"
#include "career/briefings/event_briefing_base.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/popups/popups_manager.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/leaderboards/weekly_events_leaderboard_screen.h"
#include "ui/pixels.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/cards/item_cards.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/RealPrize.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace {

Ptr<wire::PlacePrize> Place(int32_t place, int32_t funds, int32_t color = 0) {
  auto entry = New<wire::PlacePrize>();
  entry->SetPlace(place);
  if (funds > 0) {
    auto prize = New<wire::Prize>();
    prize->SetFunds(funds);
    entry->SetPrize(prize);
  }
  if (color != 0) entry->SetColor(color);
  return entry;
}

Ptr<List<Ptr<wire::PlacePrize>>> Places(std::initializer_list<Ptr<wire::PlacePrize>> entries) {
  auto list = New<List<Ptr<wire::PlacePrize>>>();
  for (const auto& e : entries) list->Add(e);
  return list;
}

std::vector<std::string> Texts(const std::vector<FilledPlacePrize>& ranges) {
  std::vector<std::string> out;
  for (const auto& r : ranges) out.push_back(r.PlacesText());
  return out;
}

TEST(FilledPlacePrizesTest, ConsecutivePlacesShareTheNextListedPrize) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Texts(FilledPlacePrizes(Places({Place(1, 9), Place(3, 5), Place(10, 1)}))),
            (V{"1", "2-3", "4-10"}));
  // A listed place without a prize ends the range before it and belongs to none.
  EXPECT_EQ(Texts(FilledPlacePrizes(Places({Place(1, 9), Place(3, 5), Place(5, 0), Place(10, 1)}))),
            (V{"1", "2-3", "6-10"}));
  EXPECT_TRUE(FilledPlacePrizes(nullptr).empty());
  // Any order gives the same ranges, and the caller's list keeps its own.
  auto shuffled = Places({Place(10, 1), Place(1, 9), Place(3, 5, 0x0000FF)});
  const auto ranges = FilledPlacePrizes(shuffled);
  EXPECT_EQ(Texts(ranges), (V{"1", "2-3", "4-10"}));
  EXPECT_EQ((*shuffled)[0]->Place(), 10);
  EXPECT_EQ(ranges[1].prize->Funds(), 5);
  EXPECT_EQ(ranges[1].color.rgba, 0xFF0000FFu);  // red in the server's lowest byte
  EXPECT_EQ(ranges[0].color.rgba, 0xFFFFFFFFu);  // no colour: white
}

class WeeklyEventsPrizesTest : public events::testing::EventLobbyTest {
 protected:
  void SetUp() override {
    EventLobbyTest::SetUp();
    if (HasFatalFailure()) return;
    bool loaded = false;
    DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar(
        {{Keep{&Ui()}, [&loaded] { loaded = true; }}});
    ASSERT_TRUE(Until([&] { return loaded; }));
  }
  WeeklyEventsPrizesController* UntilPopup() {
    WeeklyEventsPrizesController* popup = nullptr;
    Until([&] {
      popup = Ui().GetScreen<WeeklyEventsPrizesController>();
      return popup && popup->Shown() && Ui().IsInputEnabled();
    });
    return popup;
  }
  static SceneObject* At(WeeklyEventsPrizesController* popup, const char* path) {
    return popup->GameObject()->Find(path);
  }
  // A press and a pause, so that two presses do not make a double click.
  void Press(SceneObject* o) {
    Click(o);
    Frames(30);
  }
  static std::string Top(WeeklyEventsPrizesController* popup) {
    return popup->hintTopLabel->Text();
  }
};

TEST_F(WeeklyEventsPrizesTest, TheStandingsPrizesButtonPagesTheGroupsRangesByMouseAndByKeys) {
  auto* briefing = Ui().Open<EventBriefingLeagueLeaderboardController>();
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  briefing->OnLeaderboardPressed();
  WeeklyEventsLeaderboardController* board = nullptr;
  ASSERT_TRUE(Until([&] {
    board = Ui().GetScreen<WeeklyEventsLeaderboardController>();
    return board && board->Shown() && !board->Loading() && Ui().IsInputEnabled();
  }));
  Click(board->GameObject()->Find("Button-Prizes"));
  auto* popup = UntilPopup();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->IsHintPopup());
  // The offline group pays its first three places.
  EXPECT_EQ(Texts(popup->Ranges()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(popup->headerLabel->Text(), "Reward");
  EXPECT_EQ(popup->hintLeagueLabel->Text(), "Region A Bronze league [FFB717]Group 1[-]");
  EXPECT_EQ(popup->rulesLabel->Text(), "The top half of the group moves up to silver");
  EXPECT_EQ(Top(popup), "1");
  EXPECT_FALSE(popup->arrowLeft->ActiveSelf());
  EXPECT_TRUE(popup->arrowRight->ActiveSelf());
  // First place's prize: its wild card and the cash, one slot each.
  auto slots = popup->ShownSlots();
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0]->ShownParent(), slots[0]->wildCardParent.get());
  EXPECT_EQ(slots[1]->ShownParent(), slots[1]->fundsParent.get());
  EXPECT_EQ(slots[1]->GameObject()->Name(), "Prize-0001");
  auto labels = popup->ShownRangeLabels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_TRUE(labels[0]->GameObject()->Find("Marker")->ActiveSelf());

  // Mouse: the right arrow shows the second place; the left one comes back.
  Press(popup->arrowRight.get());
  EXPECT_EQ(popup->SelectedPrizeIndex(), 1);
  EXPECT_EQ(Top(popup), "2");
  EXPECT_TRUE(popup->arrowLeft->ActiveSelf());
  EXPECT_FALSE(labels[0]->GameObject()->Find("Marker")->ActiveSelf());
  EXPECT_TRUE(labels[1]->GameObject()->Find("Marker")->ActiveSelf());
  Press(popup->arrowRight.get());
  EXPECT_EQ(Top(popup), "3");
  EXPECT_FALSE(popup->arrowRight->ActiveSelf());
  Press(popup->arrowLeft.get());
  Press(popup->arrowLeft.get());
  EXPECT_EQ(Top(popup), "1");

  // Keys: up to the wild cards' help at the corner, down to the right arrow, and Return pages
  // on; back closes to the standings.
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Top(popup), "2");
  // At the last range the right arrow hides and the keys go on from the left one.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Top(popup), "3");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Top(popup), "2");
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<WeeklyEventsPrizesController>(); }));
  EXPECT_TRUE(Until([&] { return board->Shown() && Ui().IsInputEnabled(); }));
}

// A range whose prize holds wild cards offers their help page, by mouse and by keys; a range
// without them offers none.
TEST_F(WeeklyEventsPrizesTest, APrizeWithWildCardsOpensTheirHelpByMouseAndByKeys) {
  auto first = Place(1, 900);
  auto wilds = New<List<Ptr<wire::WildCard>>>();
  auto card = New<wire::WildCard>();
  card->SetType(wire::WildCardType::BLUEPRINT_YELLOW);
  card->SetAmount(2);
  wilds->Add(card);
  first->Prize()->SetWildCards(wilds);
  auto* popup = Ui().Open<WeeklyEventsPrizesController>();
  ASSERT_TRUE(popup);
  popup->InitHint(Places({first, Place(3, 500)}));
  ASSERT_TRUE(UntilPopup());
  SceneObject* help = At(popup, "Panel/Button-WildCardHelp");
  ASSERT_TRUE(help);
  ASSERT_TRUE(help->ActiveInHierarchy());
  auto helpShown = [&] {
    auto* page = Ui().GetScreen<WildCardHelpController>();
    return page && page->Shown() && Ui().IsInputEnabled();
  };

  // Keys: up to the right arrow and on up to the help button at the corner; Return opens the
  // page and back closes it.
  auto selected = [] { return UiEventSystem::Current()->Selected(); };
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(selected(), popup->arrowRight.get());
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(selected(), help);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until(helpShown));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<WildCardHelpController>() && popup->Shown(); }));

  // Mouse: the help page opens over the prizes, and its button closes it.
  Press(help);
  ASSERT_TRUE(Until(helpShown));
  EXPECT_EQ(Ui().GetScreen<WildCardHelpController>()->titleText->Text(),
            Localize("labelWEFeature4"));
  Press(Ui().GetScreen<WildCardHelpController>()->closeButton->GameObject());
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<WildCardHelpController>() && popup->Shown(); }));

  // The next range pays cash only: no help.
  Press(popup->arrowRight.get());
  EXPECT_EQ(Top(popup), "2-3");
  EXPECT_FALSE(help->ActiveInHierarchy());
}

TEST_F(WeeklyEventsPrizesTest, AFinishedShortTermEventShowsThePlaceAndTheWonPrizeOnce) {
  auto stats = New<wire::ShortTermLeaderboardStats>();
  stats->SetEventId(77);
  stats->SetRank(2);
  auto name = New<wire::Variant>();
  name->SetValue_string("Harbour sprint");
  stats->SetEventLocalizedName(name);
  stats->SetPlacePrizes(Places({Place(1, 900, 0x00D7FF), Place(3, 500, 0x0000FF), Place(10, 100)}));
  auto won = New<wire::Prize>();
  won->SetFunds(500);
  won->SetRealPrize(wire::RealPrize{});
  stats->SetSpecialPrize(won);
  Profile()->ShortTermStats = stats;

  bool passedOn = false;
  auto& popups = *DependencyInjector::Resolve<PopupsManager>();
  ASSERT_TRUE(popups.ShowShortTermLeaderboardFinalStats({{Keep{&Ui()}, [&] { passedOn = true; }}}));
  auto* popup = UntilPopup();
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->IsHintPopup());
  EXPECT_EQ(popup->headerLabel->Text(), "Harbour sprint is over");
  EXPECT_EQ(popup->claimTopLabel->Text(), "2");
  EXPECT_EQ(popup->SelectedPrizeIndex(), 1);  // places 2-3, the range that holds the rank
  EXPECT_FALSE(popup->nextLeagueLabel->GameObject()->ActiveSelf());
  // The won prize, not the range's, and never a real prize for this event.
  auto slots = popup->ShownSlots();
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0]->ShownParent(), slots[0]->fundsParent.get());
  EXPECT_TRUE(won->HasRealPrize());  // the profile's record is left as it came
  EXPECT_EQ(Profile()->CrossSessionData->ShortTermFinalStatsShownEventId(), 77);
  // The button by keys closes it and the lobby's chain goes on.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return passedOn; }));
  EXPECT_FALSE(Ui().GetScreen<WeeklyEventsPrizesController>());
  EXPECT_FALSE(popups.ShowShortTermLeaderboardFinalStats({}));
}

// A won part for a car the catalogue lacks: one of a newer catalogue, or car 0, which a part
// that names no car gets from a player who owns none. The cards show the part without a car's
// name, brand or class, where they stopped the popup half drawn with its button out of reach.
TEST_F(WeeklyEventsPrizesTest, AWonPartForACarTheCatalogueLacksShowsWithoutCarMarks) {
  constexpr int32_t kUnknownCar = 987654;
  ASSERT_FALSE(DependencyInjector::Resolve<Settings>()->Cars()->Item(kUnknownCar));
  auto stats = New<wire::ShortTermLeaderboardStats>();
  stats->SetEventId(78);
  stats->SetRank(1);
  stats->SetPlacePrizes(Places({Place(1, 900), Place(3, 500)}));
  auto won = New<wire::Prize>();
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetCategory(wire::UpgradeCategory::ENGINE);
  blueprint->SetUnit(wire::UpgradeUnit::UNIT_1);
  blueprint->SetPlusPoints(2);
  blueprint->SetCarId(kUnknownCar);
  won->SetBlueprints(New<List<Ptr<wire::UpgradeBlueprint>>>());
  won->Blueprints()->Add(blueprint);
  auto improver = New<wire::UpgradeBlueprintImprover>();
  improver->SetType(wire::UpgradeBlueprintImproverType::UPGRADE_1);
  improver->SetCarId(kUnknownCar);
  won->SetBlueprintImprovers(New<List<Ptr<wire::UpgradeBlueprintImprover>>>());
  won->BlueprintImprovers()->Add(improver);
  won->SetFunds(300);
  stats->SetSpecialPrize(won);
  Profile()->ShortTermStats = stats;

  bool passedOn = false;
  auto& popups = *DependencyInjector::Resolve<PopupsManager>();
  ASSERT_TRUE(popups.ShowShortTermLeaderboardFinalStats({{Keep{&Ui()}, [&] { passedOn = true; }}}));
  auto* popup = UntilPopup();
  ASSERT_TRUE(popup);
  auto slots = popup->ShownSlots();
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0]->ShownParent(), slots[0]->blueprintParent.get());
  EXPECT_EQ(slots[1]->ShownParent(), slots[1]->improverParent.get());
  EXPECT_EQ(slots[2]->ShownParent(), slots[2]->fundsParent.get());
  for (auto* slot : {slots[0], slots[1]}) {
    auto* card = slot->ShownParent()->GetComponentInChildren<AbstractItemSubcontroller>();
    ASSERT_TRUE(card) << slot->GameObject()->Name();
    if (card->titleLabel) EXPECT_TRUE(card->titleLabel->Text().empty()) << card->titleLabel->Text();
    EXPECT_FALSE(card->carClassTier && card->carClassTier->ActiveSelf());
  }
  // The part's own name still stands on the blueprint card.
  auto* card = slots[0]->ShownParent()->GetComponentInChildren<ItemSmallBlueprintSubcontroller>();
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->simpleCategoryNameLabel->Text().empty());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return passedOn; }));
  EXPECT_FALSE(Ui().GetScreen<WeeklyEventsPrizesController>());
}

TEST_F(WeeklyEventsPrizesTest, AFinishedLeagueNamesTheNextLeagueAndKeepsItsRealPrize) {
  auto stats = New<wire::LeagueLeaderboardStats>();
  stats->SetEventId(12);
  stats->SetRank(40);  // past every range: the first range's colour
  stats->SetPlacePrizes(Places({Place(1, 900, 0x0000FF), Place(3, 500)}));
  auto group = New<wire::LeaderboardEventGroup>();
  group->SetLeague(wire::LeaderboardEventLeague::BRONZE);
  stats->SetLeaderboardEventGroup(group);
  stats->SetNextEventLeague(wire::LeaderboardEventLeague::SILVER);
  auto won = New<wire::Prize>();
  won->SetRealPrize(wire::RealPrize{});
  auto cars = New<List<Ptr<wire::PrizeCar>>>();
  for (int32_t id : {1, 2, 3}) {
    auto car = New<wire::PrizeCar>();
    car->SetCarId(id);
    cars->Add(car);
  }
  won->SetPrizeCars(cars);
  won->SetRandomCar(true);
  auto wilds = New<List<Ptr<wire::WildCard>>>();
  for (auto type : {wire::WildCardType::BLUEPRINT_BLUE, wire::WildCardType::BLUEPRINT_BLACK,
                    wire::WildCardType::BLUEPRINT_BLUE, wire::WildCardType::BLUEPRINT_BLACK,
                    wire::WildCardType::BLUEPRINT_BLUE}) {
    auto card = New<wire::WildCard>();
    card->SetType(type);
    wilds->Add(card);
  }
  won->SetWildCards(wilds);
  stats->SetSpecialPrize(won);
  Profile()->LeagueLeaderboardStats = stats;

  ASSERT_TRUE(DependencyInjector::Resolve<PopupsManager>()->ShowLeagueLeaderboardFinalStats({}));
  auto* popup = UntilPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->SelectedPrizeIndex(), 0);
  EXPECT_EQ(At(popup, "Panel/TopLine")->GetComponent<UiGraphic>()->Color().rgba, 0xFF0000FFu);
  EXPECT_TRUE(popup->nextLeagueLabel->GameObject()->ActiveSelf());
  EXPECT_EQ(popup->nextLeagueLabel->Text(), "Next week you race in the Silver league");
  // The page's texts keep apart: the next league above the prize's caption, the title clear of
  // the wild cards' help button in the corner.
  Ui().Canvas()->Rebuild();
  Frames(2);
  auto box = [&](const char* path) { return At(popup, path)->GetComponent<UiRect>()->WorldRect(); };
  ASSERT_TRUE(At(popup, "Panel/Button-WildCardHelp")->ActiveInHierarchy());
  EXPECT_TRUE(
      box("Panel/Claim/NextLeague").Intersect(box("Panel/Claim/Rewards/Block/Title")).Empty());
  EXPECT_TRUE(box("Panel/Header").Intersect(box("Panel/Button-WildCardHelp")).Empty());
  // One cloaked car for the random one, the wild cards by type (3 blue, 2 black), the real prize.
  auto slots = popup->ShownSlots();
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[0]->ShownParent(), slots[0]->carParent.get());
  EXPECT_EQ(slots[1]->ShownParent(), slots[1]->wildCardParent.get());
  EXPECT_EQ(slots[2]->ShownParent(), slots[2]->wildCardParent.get());
  EXPECT_EQ(slots[3]->ShownParent(), slots[3]->realPrizeParent.get());
  EXPECT_EQ(Profile()->CrossSessionData->LeagueFinalStatsShownEventId(), 12);
  Click(At(popup, "Panel/Button-Claim"));
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<WeeklyEventsPrizesController>(); }));
}

// The prizes' small cards draw at their own size, so that their names and captions keep the
// look's smallest text, 24, and stand inside the panel clear of its texts: four prizes of a
// finished league side by side, and a range's two prizes on the hint page.
TEST_F(WeeklyEventsPrizesTest, ThePrizesCardsDrawAtTheirSizeInsideThePanel) {
  auto check = [&](WeeklyEventsPrizesController* popup, size_t count) {
    ASSERT_TRUE(popup);
    Ui().Canvas()->Rebuild();
    Frames(2);
    const auto slots = popup->ShownSlots();
    ASSERT_EQ(slots.size(), count);
    const ui::Rect panel = At(popup, "Panel")->GetComponent<UiRect>()->WorldRect();
    std::vector<ui::Rect> cards;
    for (WeeklyEventsPrizeSubcontroller* slot : slots) {
      SceneObject* card = nullptr;
      for (auto* c : slot->GameObject()->GetComponentsInChildren<AbstractItemSubcontroller>())
        if (c->GameObject()->ActiveInHierarchy()) card = c->GameObject();
      ASSERT_NE(card, nullptr);
      auto* rect = card->GetComponent<UiRect>();
      const ui::Rect drawn = rect->WorldRect();
      EXPECT_NEAR(drawn.Height(), rect->Size().y, 0.5f) << card->Name() << " is drawn scaled";
      EXPECT_GE(drawn.x0, panel.x0);
      EXPECT_LE(drawn.x1, panel.x1);
      EXPECT_GE(drawn.y0, panel.y0);
      EXPECT_LE(drawn.y1, panel.y1);
      for (UiText* text : card->GetComponentsInChildren<UiText>()) {
        if (!text->GameObject()->ActiveInHierarchy() || text->Text().empty()) continue;
        auto* r = text->GameObject()->GetComponent<UiRect>();
        const float k = r->WorldRect().Height() / std::max(r->LocalRect().Height(), 1.0f);
        EXPECT_GE(text->Mesh().font_size * k, 23.5f)
            << card->Name() << "/" << text->GameObject()->Name() << " \"" << text->Text()
            << "\" is drawn at " << text->Mesh().font_size * k;
      }
      for (const ui::Rect& other : cards)
        EXPECT_TRUE(other.Intersect(drawn).Empty()) << "two cards overlap";
      cards.push_back(drawn);
    }
    // The page's own texts keep off the cards.
    for (UiText* text : At(popup, "Panel")->GetComponentsInChildren<UiText>()) {
      SceneObject* o = text->GameObject();
      if (!o->ActiveInHierarchy() || text->Text().empty()) continue;
      bool inCard = false;
      for (SceneObject* p = o; p && !inCard; p = p->Parent())
        inCard = p->GetComponent<AbstractItemSubcontroller>() != nullptr;
      if (inCard) continue;
      for (const ui::Rect& card : cards)
        EXPECT_TRUE(o->GetComponent<UiRect>()->WorldRect().Intersect(card).Empty())
            << o->Name() << " lies over a card";
    }
  };

  auto stats = New<wire::LeagueLeaderboardStats>();
  stats->SetEventId(14);
  stats->SetRank(1);
  stats->SetPlacePrizes(Places({Place(1, 900), Place(3, 500)}));
  auto group = New<wire::LeaderboardEventGroup>();
  group->SetLeague(wire::LeaderboardEventLeague::BRONZE);
  stats->SetLeaderboardEventGroup(group);
  stats->SetNextEventLeague(wire::LeaderboardEventLeague::SILVER);
  auto won = New<wire::Prize>();
  won->SetFunds(1000);
  won->SetRealPrize(wire::RealPrize{});
  auto wilds = New<List<Ptr<wire::WildCard>>>();
  for (auto type : {wire::WildCardType::BLUEPRINT_BLUE, wire::WildCardType::BLUEPRINT_YELLOW}) {
    auto card = New<wire::WildCard>();
    card->SetType(type);
    wilds->Add(card);
  }
  won->SetWildCards(wilds);
  stats->SetSpecialPrize(won);
  Profile()->LeagueLeaderboardStats = stats;
  ASSERT_TRUE(DependencyInjector::Resolve<PopupsManager>()->ShowLeagueLeaderboardFinalStats({}));
  {
    SCOPED_TRACE("final results");
    check(UntilPopup(), 4);
  }
  Click(At(UntilPopup(), "Panel/Button-Claim"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<WeeklyEventsPrizesController>(); }));

  auto first = Place(1, 900);
  auto wild = New<wire::WildCard>();
  wild->SetType(wire::WildCardType::BLUEPRINT_BLACK);
  first->Prize()->SetWildCards(New<List<Ptr<wire::WildCard>>>());
  first->Prize()->WildCards()->Add(wild);
  auto* hint = Ui().Open<WeeklyEventsPrizesController>();
  ASSERT_TRUE(hint);
  hint->InitHint(Places({first, Place(3, 500)}));
  SCOPED_TRACE("hint");
  check(UntilPopup(), 2);
}

// The keys' ring round an arrow, glow and all, keeps off the rules line beneath it: the line's
// pixels are the same with the ring on the arrow and on OK.
TEST_F(WeeklyEventsPrizesTest, TheRingRoundAnArrowKeepsOffTheRulesBeneathIt) {
  auto* popup = Ui().Open<WeeklyEventsPrizesController>();
  ASSERT_TRUE(popup);
  auto group = New<wire::LeaderboardEventGroup>();
  group->SetLeague(wire::LeaderboardEventLeague::SILVER);
  popup->InitHint(group, Places({Place(1, 900), Place(3, 500), Place(10, 100)}));
  ASSERT_EQ(UntilPopup(), popup);
  Press(popup->arrowRight.get());
  ASSERT_EQ(Top(popup), "2-3");
  auto selected = [] { return UiEventSystem::Current()->Selected(); };
  UiText* rules = popup->rulesLabel.get();
  ASSERT_TRUE(rules && !rules->Text().empty());
  auto line = [&] {
    Frames(30);
    const ui::Rect box = rules->GameObject()->GetComponent<UiRect>()->WorldRect();
    const glm::vec2 half =
        rules->Mesh().size / 2.0f *
        (box.Width() / rules->GameObject()->GetComponent<UiRect>()->LocalRect().Width());
    const ui::Rect ink{box.Center().x - half.x, box.Center().y - half.y, box.Center().x + half.x,
                       box.Center().y + half.y};
    return ui::testing::PixelsIn(Render(), ink, Ui().Canvas()->Scale());
  };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_EQ(selected(), At(popup, "Panel/Button-Claim"));
  const auto clear = line();
  for (SceneObject* arrow : {popup->arrowRight.get(), popup->arrowLeft.get()}) {
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    if (selected() != arrow) Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    ASSERT_EQ(selected(), arrow);
    EXPECT_EQ(ui::testing::PixelsChanged(clear, line(), 8), 0) << arrow->Name();
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  }
}

// The picture follows the chosen range: the top line takes its colour and the frame marks its
// label, and both move with the arrow.
TEST_F(WeeklyEventsPrizesTest, TheChosenRangesColourAndFrameShowInThePicture) {
  // Red, green and blue, red in the server's lowest byte.
  auto list = Places({Place(1, 300, 0x0000FF), Place(2, 200, 0x00FF00), Place(3, 100, 0xFF0000)});
  auto* popup = Ui().Open<WeeklyEventsPrizesController>();
  ASSERT_TRUE(popup);
  popup->InitHint(list);
  ASSERT_EQ(UntilPopup(), popup);
  Frames(30);
  auto pixel = [&](const ui::Image& image, SceneObject* o, bool top) {
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    const glm::vec2 at{(r.x0 + r.x1) / 2, top ? r.y0 + 1 : (r.y0 + r.y1) / 2};
    const glm::ivec2 p(at * Ui().Canvas()->Scale());
    return image.At(p.x, p.y);
  };
  auto channel = [](uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); };
  SceneObject* line = At(popup, "Panel/TopLine");
  SceneObject* second = At(popup, "Panel/Hint/Ranges/Range-0001");
  ASSERT_TRUE(line && second);
  const ui::Image first = Render();
  const uint32_t red = pixel(first, line, false);
  EXPECT_GT(channel(red, 24), 200);
  EXPECT_LT(channel(red, 16), 60);
  const uint32_t unmarked = pixel(first, second, true);
  Press(popup->arrowRight.get());
  ASSERT_EQ(popup->SelectedPrizeIndex(), 1);
  Frames(30);
  const ui::Image next = Render();
  const uint32_t green = pixel(next, line, false);
  EXPECT_LT(channel(green, 24), 60);
  EXPECT_GT(channel(green, 16), 200);
  // The second range's frame is drawn now along its top edge.
  EXPECT_NE(pixel(next, second, true), unmarked);
}

TEST_F(WeeklyEventsPrizesTest, BeyondEightRangesTheLabelsStopButTheArrowsReachEveryRange) {
  auto list = New<List<Ptr<wire::PlacePrize>>>();
  for (int32_t place = 1; place <= 10; ++place) list->Add(Place(place, 100 * place));
  auto* popup = Ui().Open<WeeklyEventsPrizesController>();
  ASSERT_TRUE(popup);
  popup->InitHint(list);
  ASSERT_EQ(UntilPopup(), popup);
  EXPECT_FALSE(popup->hintLeagueLabel->GameObject()->ActiveSelf());
  EXPECT_EQ(popup->rulesLabel->Text(), "");
  EXPECT_EQ(popup->ShownRangeLabels().size(), 8u);
  EXPECT_EQ(popup->ShownRangeLabels()[7]->GameObject()->Name(), "Range-0007");
  for (int i = 0; i < 12; ++i) popup->ArrowRightPressed();
  EXPECT_EQ(popup->SelectedPrizeIndex(), 9);
  EXPECT_EQ(Top(popup), "10");
  for (UiText* label : popup->ShownRangeLabels())
    EXPECT_FALSE(label->GameObject()->Find("Marker")->ActiveSelf());
}

}  // namespace
