/*
 * Drives the car series screen in the offline lobby, from its list of series tiles to the list of
 * races behind one of them. The tests open the screen, wait until it is shown and takes input,
 * pick a tile, open its series and wait again until race tiles exist. Layout, rewards and the due
 * race can be read only after that second wait. Several tests change the shared series data first,
 * its restrictions, background or current race, and must do so before the part of the screen that
 * reads it is built.
 */
#include "career/car_series_screen.h"
#include "rewards/views/reward_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "career/car_series_lists.h"
#include "cars/dealer/cars_filter.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/career_manager.h"
#include "events/restrictions/event_restrictions.h"
#include "lobby/lobby_screen.h"
#include "offline_lobby_fixture.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/running_line.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarSeries.h"
#include "wire/ClientResource.h"
#include "wire/EventRestrictions.h"
#include "wire/codec.h"
#include "wire/record.h"

namespace {

using CarSeriesScreenTest = career_testing::OfflineLobbyTest;

}  // namespace

// Checks both places where a series counts as new: the marker on its tile and the list of seen
// series in the cross-session data. The tap must change the two together.
TEST_F(CarSeriesScreenTest, ASeriesIsMarkedNewUntilItsTileIsTapped) {
  auto cross = DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_FALSE(screen->StageTiles().empty());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_car_series.png");
  CarSeriesStageTile* open = nullptr;
  for (const auto& ref : screen->StageTiles()) {
    CarSeriesStageTile* tile = ref.get();
    ASSERT_TRUE(tile && tile->notificationMarker);
    // In this profile no series has been seen yet, so the marker must be on exactly the unlocked
    // tiles.
    EXPECT_EQ(tile->notificationMarker->ActiveSelf(), !tile->Locked()) << tile->StageIndex();
    // Keeps the first unlocked tile but does not leave the loop, since the markers of the
    // remaining tiles are still to be checked.
    if (!tile->Locked() && !open) open = tile;
  }
  ASSERT_NE(open, nullptr);
  // Each series shows the classes it admits; one that names none takes every car and says so.
  for (const auto& ref : screen->StageTiles()) {
    // Only active badges are collected, so badges that are present but switched off do not count
    // as shown.
    std::vector<std::string> badges;
    for (const auto& badge : ref->classesRoot->Children())
      if (badge->ActiveSelf()) badges.push_back(badge->Find("Label")->GetComponent<UiText>()->text);
    // An empty set of classes means no limit, not that nothing is admitted. Such a tile must carry
    // the one badge for any class and no other.
    if (ref->Series()->Restrictions()->CarClassTiers()->Count() == 0) {
      EXPECT_EQ(badges, std::vector<std::string>{Localize("labelAnyClass")}) << ref->StageIndex();
    } else {
      EXPECT_FALSE(badges.empty()) << ref->StageIndex();
      EXPECT_EQ(std::count(badges.begin(), badges.end(), Localize("labelAnyClass")), 0);
    }
  }
  open->button->Press();
  EXPECT_FALSE(open->notificationMarker->ActiveSelf());
  const auto& seen = cross->CarSeriesSeen();
  EXPECT_NE(std::find(seen.begin(), seen.end(), open->StageIndex()), seen.end());
}

TEST_F(CarSeriesScreenTest, TheParkedSeriesCardKeepsTheMarginAndNoRaceCardPassesUnderIt) {
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  CarSeriesStageTile* open = nullptr;
  // A locked or finished series is passed over, because the test needs one whose races can be
  // opened.
  for (const auto& ref : screen->StageTiles())
    if (ref && !ref->Locked() && !ref->Completed() && !open) open = ref.get();
  ASSERT_NE(open, nullptr);
  screen->OpenCarSeriesStage(open->Series());
  ASSERT_TRUE(Until([&] { return !screen->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  CareerScreenSkeleton* skeleton = screen->screenSkeleton.get();
  // This is the place the card parks at, not the moving card itself, so the measurement does not
  // depend on how far an animation has got.
  const ui::Rect tile = skeleton->StagePlaceholderTargetPos->WorldRect();
  const ui::Rect list = skeleton->RaceList->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect first = screen->RaceTiles()[0]->GameObject()->GetComponent<UiRect>()->WorldRect();
  // A card leaning 12 degrees reaches past its box by half its height times tan 12 each side.
  auto overhang = [](const ui::Rect& r) { return r.Height() * std::tan(glm::radians(12.0f)) / 2; };
  // For a card 400 units high the lean adds 400 * 0.2126 / 2, about 42.5 units, on each side. Its
  // box must then start at 90.5 or further right to keep the margin of 48.
  EXPECT_GE(tile.x0 - overhang(tile), 48.0f);
  // The list begins to the right of the parked card's leaning edge, and the first race card leans
  // no further left than the list. Together the two checks keep the cards apart.
  EXPECT_GE(list.x0, tile.x1 + overhang(tile));
  EXPECT_GE(first.x0 - overhang(first), list.x0);
}

TEST_F(CarSeriesScreenTest, ARaceListGroupsItsRacesByFiveAndNamesTheDueRace) {
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(screen->StageList && screen->RaceList);
  CarSeriesStageTile* open = nullptr;
  for (const auto& ref : screen->StageTiles())
    if (ref && !ref->Locked() && !ref->Completed() && !open) open = ref.get();
  ASSERT_NE(open, nullptr);
  screen->OpenCarSeriesStage(open->Series());
  ASSERT_TRUE(Until([&] { return !screen->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  const size_t races = screen->RaceTiles().size();
  // The separators are siblings of the race tiles, so they are counted among the children of the
  // tiles' parent.
  SceneObject* content = screen->RaceTiles()[0]->GameObject()->Parent();
  size_t separators = 0;
  for (const auto& child : content->Children())
    separators += child->Name().starts_with("RaceTileSeparator-");
  // The division drops the remainder, so a separator stands only where another race follows: five
  // races give 0, six give 1, ten still give 1 and eleven give 2.
  EXPECT_EQ(separators, (races - 1) / 5) << races << " races";
  CarSeriesRaceTile* due = screen->RaceList->GetAvailableRaceTile();
  ASSERT_NE(due, nullptr);
  EXPECT_TRUE(due->IsDue());
  // Each race shows what it pays as small reward cards, the header the series award as a big one.
  for (const auto& tile : screen->RaceTiles()) {
    ASSERT_TRUE(tile && tile->rewardsParent);
    // The reward card is looked for anywhere below the parent, so its depth in the tile does not
    // matter.
    EXPECT_TRUE(tile->rewardsParent->GetComponentInChildren<MiniRewardController>());
  }
  SceneObject* header = screen->screenSkeleton->Header();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->Find("Reward/Card")->GetComponentInChildren<BigRewardController>());
  EXPECT_FALSE(header->Find("Reward/Cash/Label")->ActiveSelf())
      << "the card takes the text's place";
  // The series' emblem gives way to the award card that comes up over it, and stays on the tile
  // in the list.
  ASSERT_TRUE(
      Until([&] { return header->Find("Reward")->GetComponent<CanvasGroup>()->Alpha() == 1.0f; }));
  // Read only after the award card has reached full alpha, as the emblem may still be partly
  // visible before that.
  EXPECT_EQ(header->Find("Icon")->GetComponent<CanvasGroup>()->Alpha(), 0.0f);
  // The tile in the list has its own icon object, which the header's fade must leave alone.
  EXPECT_EQ(open->GameObject()->Find("Icon")->GetComponent<CanvasGroup>()->Alpha(), 1.0f);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_car_series_races.png");
}

// Checks that a list has at most one glide at work. A replaced glide must still call back, since a
// caller may be waiting for it, and a jump must end a glide for good.
TEST_F(CarSeriesScreenTest, ANewSnapOfAListTakesThePlaceOfTheGlideInFlight) {
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  CareerScreenSkeleton* skeleton = screen->screenSkeleton.get();
  UiScrollRect* list = skeleton->StageList.get();
  const auto& tiles = screen->StageTiles();
  // The test uses the tiles at 2 and 7, so eight are needed.
  ASSERT_GE(tiles.size(), 8u);
  // Two glides towards different tiles used to settle between them and never call back.
  int calledBack = 0;
  skeleton->SnapToCenter(list, tiles[2]->GameObject(), true, {{screen, [&] { ++calledBack; }}});
  // Started before any frame has run, so the first glide is certainly still in flight. It calls
  // back from within this call, which makes the count 1, and the second glide makes it 2 on
  // arrival.
  skeleton->SnapToCenter(list, tiles[7]->GameObject(), true, {{screen, [&] { ++calledBack; }}});
  EXPECT_EQ(calledBack, 1) << "the replaced glide calls back at once";
  ASSERT_TRUE(Until([&] { return calledBack == 2; }));
  const float atSeven = list->content->pos.x;
  // A jump during a glide stays where it jumped to.
  skeleton->SnapToCenter(list, tiles[2]->GameObject(), true);
  // The last argument asks for a jump without animation. The position is read right after it,
  // before a frame could move the list.
  skeleton->SnapToMinBound(list, tiles[0]->GameObject(), false);
  const float jumped = list->content->pos.x;
  // If the earlier glide were still alive, these frames would let it pull the content away from
  // the place it jumped to.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(list->content->pos.x, jumped);
  // The content moves left as the list scrolls on, so its x at tile 7 must lie far below its x at
  // tile 0.
  EXPECT_LT(atSeven, jumped - 1000) << "the second glide got to the far tile";
}

TEST_F(CarSeriesScreenTest, EachSeriesShowsItsBackgroundOnItsTileAndBehindItsRaces) {
  auto series = DependencyInjector::Resolve<CarSeriesManager>();
  // A background the game has no picture for leaves the tile's own look.
  Ptr<wire::CarSeries> unknown = series->GetStageByIndex(2);
  ASSERT_NE(unknown, nullptr);
  // Set before the screen is opened, so that the tile is built with this background already in
  // place.
  unknown->SetBackgroundResourceId(wire::ClientResource::SERIE_BACK_99);
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  auto expected = [](const Ptr<wire::CarSeries>& s, wire::ClientResource absent) {
    return "SeriesTiles/" + std::string(wire::EnumName(
                                s->HasBackgroundResourceId() ? s->BackgroundResourceId() : absent));
  };
  // These two flags make sure that the loop met both kinds of series. Without them the test would
  // pass on data that covers only one.
  bool sawUnset = false, sawOwn = false;
  CarSeriesStageTile* open = nullptr;
  for (const auto& ref : screen->StageTiles()) {
    CarSeriesStageTile* tile = ref.get();
    ASSERT_TRUE(tile && tile->background);
    const std::string& shown = tile->background->Picture();
    if (tile->Series() == unknown) {
      EXPECT_EQ(shown, "");
      // The series without a picture is also kept from being opened below, as its races would have
      // no picture to compare.
      continue;
    }
    sawUnset |= !tile->Series()->HasBackgroundResourceId();
    // A series that names SERIE_BACK_1 itself looks just like one with none set, so it does not
    // prove that a series' own background is used.
    sawOwn |= tile->Series()->HasBackgroundResourceId() &&
              tile->Series()->BackgroundResourceId() != wire::ClientResource::SERIE_BACK_1;
    EXPECT_TRUE(shown.ends_with(expected(tile->Series(), wire::ClientResource::SERIE_BACK_1)))
        << tile->StageIndex() << ": " << shown;
    if (!tile->Locked() && !tile->Completed() && !open) open = tile;
  }
  EXPECT_TRUE(sawUnset && sawOwn) << "the offline world has series with and without one";
  ASSERT_NE(open, nullptr);
  screen->OpenCarSeriesStage(open->Series());
  ASSERT_TRUE(Until([&] { return !screen->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  // Behind a race the series' icon stands in for a missing background.
  for (const auto& tile : screen->RaceTiles()) {
    ASSERT_TRUE(tile && tile->background);
    EXPECT_TRUE(tile->background->Picture().ends_with(
        expected(open->Series(), wire::ClientResource::SERIE_ICON_1)))
        << tile->background->Picture();
  }
}

// The footer names the admitted models brand by brand, each model once, the player's own in its
// colour, thirty at most, every brand closed by a gap unless the strip stands still.
TEST_F(CarSeriesScreenTest, TheFooterNamesAtMostThirtyAdmittedModelsByBrand) {
  auto& settings = *DependencyInjector::Resolve<Settings>();
  auto series = DependencyInjector::Resolve<CarSeriesManager>()->GetStageByIndex(0);
  ASSERT_TRUE(series && series->Restrictions() && settings.Cars());
  Ptr<PlayerCar> mine = settings.Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(mine);
  Ptr<Cars::Car> own = settings.Cars()->Item(mine->CarId());
  // The car must be active because its copies serve as the extra cars, and the expected models are
  // counted among the active cars only.
  ASSERT_TRUE(own && own->Active());
  // Forty-four more cars of four brands; the second repeats the first one's model.
  std::vector<int32_t> extra;
  for (int32_t i = 0; i < 44; ++i) {
    // A copy, so that the new id and names do not change the player's own car in the catalogue.
    auto record = wire::Clone(own->Thrift());
    record->SetId(900000 + i);
    // Eleven cars to a brand: 0 to 10 are Brand A, 11 to 21 Brand B and so on up to 43 in Brand D.
    record->SetBrandName("Brand " + std::string(1, static_cast<char>('A' + i / 11)));
    // Car 1 takes the name Model 0 as well, so the 44 cars make 43 different models.
    record->SetModel("Model " + std::to_string(i == 1 ? 0 : i));
    settings.Cars()->AddCar(New<Cars::Car>(record));
    extra.push_back(900000 + i);
  }
  struct Case {
    size_t extra;
    bool wide;
  };
  // With 44 extra cars there are more than thirty models and the strip is wider than its window.
  // With two, which share a model, only that one and the player's own remain and the strip stands
  // still.
  for (Case c : {Case{44, true}, Case{2, false}}) {
    SCOPED_TRACE(c.extra);
    auto ids = New<Set<int32_t>>();
    ids->Add(own->Id());
    for (size_t i = 0; i < c.extra; ++i) ids->Add(extra[i]);
    auto rules = New<wire::EventRestrictions>();
    rules->SetCarModels(ids);
    // The footer takes its cars from the restrictions of series 0, so they are replaced before
    // Init(0) is called.
    series->SetRestrictions(rules);
    // Brand and model together make a name, so repeated cars fall into one entry. This is the
    // count the footer has to match, up to thirty.
    std::set<std::pair<std::string, std::string>> distinct;
    for (const auto& car : settings.Cars()->Active())
      if (ids->Contains(car->Id())) distinct.insert({car->Thrift()->BrandName(), car->ModelName()});
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    // The footer is put up alone under the lobby, without the series screen, so it can be filled
    // anew for each case.
    Ptr<SceneObject> o = Resources::LoadTemplate("Career/Element-CarSeries-RaceFooter")
                             ->Instantiate(lobby->GameObject());
    auto* footer = o->GetComponent<CarSeriesFooter>();
    ASSERT_TRUE(footer);
    footer->Init(0);
    // The width of the strip is compared below, so the layout gets two frames first.
    Frames(2);
    SceneObject* content = footer->carsLine->ContentRoot()->GameObject();
    std::vector<UiText*> models;
    for (const auto& child : content->Children())
      if (child->ActiveSelf() && child->Name().starts_with("Model"))
        models.push_back(child->GetComponent<UiText>());
    EXPECT_EQ(models.size(), std::min<size_t>(30, distinct.size()));
    EXPECT_EQ(footer->carsLine->ContentIsWider(), c.wide);
    // The next check reads the last child, which needs a list that is not empty.
    ASSERT_FALSE(content->Children().empty());
    EXPECT_EQ(content->Children().back()->Name().starts_with("Space"), c.wide);
    // The copies have ids of their own that the player does not own, so exactly one name may have
    // the owned colour. It must also be among the thirty that are shown.
    int owned = 0;
    for (UiText* model : models) owned += model->Color() == footer->ownedModelColor;
    EXPECT_EQ(owned, 1);
    // Removed at the end of each case, so that two footers never stand under the lobby together.
    Destroy(o.get());
  }
}

// The header that heads a series' races first stands where the tapped card stood, then moves
// off to its place; it never shows at its place while the series list is still folding.
TEST_F(CarSeriesScreenTest, TheRaceListsHeaderStartsFromTheTappedCard) {
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  // The third card, well away from the place the header parks at.
  std::vector<CarSeriesStageTile*> open;
  for (const auto& ref : screen->StageTiles())
    if (ref && !ref->Locked() && !ref->Completed()) open.push_back(ref.get());
  // With a single open series the last card would also be the first, and could stand too close to
  // the parking place.
  ASSERT_GE(open.size(), 2u);
  CarSeriesStageTile* tapped = open.back();
  // Measured before the press, while the card still stands in the list.
  const glm::vec2 from = tapped->GameObject()->GetComponent<UiRect>()->WorldRect().Center();
  CareerScreenSkeleton* skeleton = screen->screenSkeleton.get();
  const glm::vec2 parked = skeleton->StagePlaceholderTargetPos->WorldRect().Center();
  // A precondition for the rest: if the two places were close together, a header that appears at
  // its final place at once would pass as well.
  ASSERT_GT(glm::distance(from, parked), 100.0f);
  // Pressed through the tile's own button, not by opening the series directly, since the test is
  // about the card that was tapped.
  tapped->button->Press();
  ASSERT_TRUE(skeleton->Header());
  // Just one frame: the header must already be visible at its start here, and further frames would
  // let it move away.
  Frames(1);
  const glm::vec2 first = skeleton->Header()->GetComponent<UiRect>()->WorldRect().Center();
  EXPECT_LT(glm::distance(first, from), 2.0f);
  ASSERT_TRUE(Until([&] { return !screen->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  const glm::vec2 last = skeleton->Header()->GetComponent<UiRect>()->WorldRect().Center();
  EXPECT_LT(glm::distance(last, parked), 2.0f);
}

// A due race that no owned car can enter sends the player to the dealer with the cars that
// would: the dealer's filter holds the series' required model.
TEST_F(CarSeriesScreenTest, ADueRaceNoOwnedCarSuitsOpensTheDealerOnTheSeriesCars) {
  auto& settings = *DependencyInjector::Resolve<Settings>();
  Ptr<PlayerCar> mine = settings.Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(mine);
  // A catalogue car the player does not own.
  auto record = wire::Clone(settings.Cars()->Item(mine->CarId())->Thrift());
  const int32_t missing = 910000;
  // The new id makes it a different car for the game although the rest of the record is copied, so
  // no car the player owns can match it.
  record->SetId(missing);
  settings.Cars()->AddCar(New<Cars::Car>(record));
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  CarSeriesStageTile* open = nullptr;
  // Only finished series are passed over here. The restrictions of the chosen one are replaced
  // below and its series is opened directly.
  for (const auto& ref : screen->StageTiles())
    if (ref && !ref->Completed() && !open) open = ref.get();
  ASSERT_NE(open, nullptr);
  auto rules = New<wire::EventRestrictions>();
  auto ids = New<Set<int32_t>>();
  ids->Add(missing);
  rules->SetCarModels(ids);
  // The stage tiles already exist at this point, but the race tiles do not. The new rule is
  // therefore in place when the races are listed.
  open->Series()->SetRestrictions(rules);
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  // Starts from an empty filter, so that the model found at the end can only have come from the
  // press.
  filter->Reset();
  screen->OpenCarSeriesStage(open->Series());
  ASSERT_TRUE(Until([&] { return !screen->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  CarSeriesRaceTile* due = screen->RaceList->GetAvailableRaceTile();
  ASSERT_TRUE(due && due->button);
  Click(due->button->GameObject());
  // The whole list is compared, so a further model left in the filter would fail the check too.
  EXPECT_EQ(filter->Conditions()->ModelIdsFilter, std::vector<int32_t>{missing});
}

TEST_F(CarSeriesScreenTest, ADueRaceIsLoadedUnderItsNumberCountedFromOne) {
  // The series funnel counts races from one: its press, loading, start and results steps must
  // all name the same race.
  auto& settings = *DependencyInjector::Resolve<Settings>();
  Ptr<PlayerCar> mine = settings.Profile()->PlayerCars->CurrentCar();
  ASSERT_TRUE(mine);
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  CarSeriesStageTile* open = nullptr;
  for (const auto& ref : screen->StageTiles())
    if (ref && !ref->Completed() && !open) open = ref.get();
  ASSERT_NE(open, nullptr);
  auto rules = New<wire::EventRestrictions>();
  auto ids = New<Set<int32_t>>();
  // The current car is admitted, so the press leads to the race and not to the dealer as in the
  // test before.
  ids->Add(mine->CarId());
  rules->SetCarModels(ids);
  open->Series()->SetRestrictions(rules);
  // Read before the race is loaded, as the number the result is measured against.
  const int32_t due = open->Series()->CurrentRaceNr();
  // A value that no race has, so the check at the end cannot pass on an index left over from
  // before.
  settings.Profile()->Session->CurrentRaceIndex = -1;
  screen->OpenCarSeriesStage(open->Series());
  ASSERT_TRUE(Until([&] { return !screen->RaceTiles().empty() && Ui().IsInputEnabled(); }));
  CarSeriesRaceTile* tile = screen->RaceList->GetAvailableRaceTile();
  ASSERT_TRUE(tile && tile->button);
  Click(tile->button->GameObject());
  // The series counts its races from zero: when CurrentRaceNr is 0, the session must hold 1.
  EXPECT_EQ(settings.Profile()->Session->CurrentRaceIndex, due + 1);
}

// A finished series stays shut whichever way it is pressed: Return on its ringed tile and a click
// each only mark it seen, the stage list stays, and Escape still leaves the screen.
TEST_F(CarSeriesScreenTest, AFinishedSeriesPressedByKeysOrMouseIsMarkedSeenAndStaysShut) {
  auto manager = DependencyInjector::Resolve<CarSeriesManager>();
  auto cross = DependencyInjector::Resolve<Settings>()->Profile()->CrossSessionData;
  // The first two series the player has a car for, finished.
  std::vector<int32_t> open;
  // Ends when two series are found or the index runs past the last one, where the manager gives
  // null. The count is asserted after the loop.
  for (int32_t i = 0; open.size() < 2 && manager->GetStageByIndex(i); ++i) {
    auto restriction = manager->GetStageRestriction(i);
    // A series without a restriction object counts as open to the player. One with restrictions
    // needs an owned car that fits exactly.
    if (restriction && !restriction->HaveExactApplicablePlayerCars()) continue;
    Ptr<wire::CarSeries> series = manager->GetStageByIndex(i);
    ASSERT_TRUE(series->Races());
    // One past the last race when counted from zero: a series of ten has races 0 to 9 and is
    // finished at 10. This must happen before the screen opens and sorts its tiles.
    series->SetCurrentRaceNr(series->Races()->Count());
    open.push_back(i);
  }
  ASSERT_EQ(open.size(), 2u);
  // Any key press switches the interface to key control. It is done before the screen opens, so
  // the ring can be led across the tiles later.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  auto* screen = Ui().Open<CarSeriesScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  // Finds a tile by its series index, because the position in the list is no guide: finished
  // series are moved to the end. Gives null when no tile has that index.
  auto tileOf = [&](int32_t stage) -> CarSeriesStageTile* {
    for (const auto& ref : screen->StageTiles())
      if (ref && ref->StageIndex() == stage) return ref.get();
    return nullptr;
  };
  // Reads the list anew on each call, so it can be used both before and after the presses.
  auto seen = [&](int32_t stage) {
    const std::vector<int32_t>& s = cross->CarSeriesSeen();
    return std::find(s.begin(), s.end(), stage) != s.end();
  };
  CarSeriesStageTile* byKeys = tileOf(open[0]);
  CarSeriesStageTile* byMouse = tileOf(open[1]);
  ASSERT_TRUE(byKeys && byMouse);
  ASSERT_TRUE(byKeys->Completed() && byMouse->Completed());
  // Finished series close the list, in set order, after the marker of their own.
  const auto& tiles = screen->StageTiles();
  ASSERT_GE(tiles.size(), 3u);
  EXPECT_EQ(tiles[tiles.size() - 2].get(), byKeys);
  EXPECT_EQ(tiles.back().get(), byMouse);
  SceneObject* list = byKeys->GameObject()->Parent();
  const int32_t at = byKeys->GameObject()->SiblingIndex();
  // The marker is looked up one place before the tile, which needs a tile that is not the first
  // child.
  ASSERT_GE(at, 1);
  EXPECT_EQ(list->Children()[static_cast<size_t>(at - 1)]->Name(),
            "Element-CarSeries-SpecialMarker-Completed");
  // Neither series may count as seen yet, or the checks after the presses would prove nothing.
  ASSERT_FALSE(seen(open[0]) || seen(open[1]));
  ASSERT_TRUE(byKeys->notificationMarker->ActiveSelf());
  CanvasInputModule* input = Ui().InputModule();
  Frames(30);
  // One step more than there are tiles, so the loop ends even if the ring never reaches the tile.
  // The selection is checked before each key, so the ring does not run past its goal.
  for (size_t i = 0; i < screen->StageTiles().size() + 1; ++i) {
    if (input->Selected() == byKeys->GameObject()) break;
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(20);
  }
  ASSERT_EQ(input->Selected(), byKeys->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  // Long enough for an opening series to show itself, so the empty race list below means that it
  // stayed shut.
  Frames(60);
  EXPECT_TRUE(seen(open[0]));
  EXPECT_FALSE(byKeys->notificationMarker->ActiveSelf());
  EXPECT_TRUE(screen->RaceTiles().empty());
  // The ring must stay where it was, so that the player can go on from the same tile.
  EXPECT_EQ(input->Selected(), byKeys->GameObject());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_car_series_finished.png");
  // Aims at the tile as a whole and goes through the mouse input, the second way a finished series
  // can be pressed.
  Click(byMouse->GameObject());
  Frames(60);
  EXPECT_TRUE(seen(open[1]));
  EXPECT_FALSE(byMouse->notificationMarker->ActiveSelf());
  EXPECT_TRUE(screen->RaceTiles().empty());
  EXPECT_TRUE(screen->Shown());
  // Leaves the screen itself: with no race list opened, a single Escape must be enough.
  Escape();
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<CarSeriesScreen>() == nullptr; }));
}
