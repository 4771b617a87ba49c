/*
 * Drives the lobby's ticker and reads its label for messages, achievement levels, achievements,
 * car likes and team messages. The set-up opens the lobby and starts counting the tickers that
 * close. Each scenario then hands its content to the tickers manager, or sends a profile update
 * through the response handler, and compares the label with localized text. Scenarios with several
 * tickers queue them at once and step from one to the next by that count, so the labels are
 * checked in the order of the calls.
 */
#include "automation/scenarios/ui_test_tickers.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "net/requests/response_handler.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/Achievement.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/Profile.h"
#include "wire/RaceEndResponse.h"

class LobbyScreen;

REFLECT(UITestTickers, UITest);
UI_TEST_FIXTURE(UITestTickers)
UI_SET_UP(UITestTickers, Init)
UI_TEST(UITestTickers, MessageTickerShown)
UI_TEST(UITestTickers, MultipleAchievementLevelTickersShown)
UI_TEST(UITestTickers, MultipleAchievementTickersShown)
UI_TEST(UITestTickers, CarLikesAndTeamsTickersShown)
UI_TEST(UITestTickers, AchievementLevelTickerDisplayedCorrectlyAfterUpdateInLobby)

namespace {

constexpr const char* kTickerText = "Ticker/BG-Ticker/Text";

// Fills one value into a localized text with a placeholder: for level 2 the text of
// labelNewAchievementLevel is formatted with "2".
std::string Localize1(const std::string& key, const std::string& value) {
  return Format(Localize(key), value);
}

}  // namespace

Routine UITestTickers::Init() {
  tickersManager = DependencyInjector::Resolve<TickersManager>();
  settings = DependencyInjector::Resolve<Settings>();
  responseHandler = DependencyInjector::Resolve<ResponseHandler>();
  uiManager = DependencyInjector::Resolve<UIManager>();
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await WaitFor(New<ObjectAppeared>("UI"));
  numberOfTickersShown = 0;
  // Counts closings, not openings, whatever the counter's name suggests. Without a ticker the
  // handler is not attached and the count stays 0, so WaitForNewTicker could not be met.
  if (Ticker* ticker = uiManager->GetTicker())
    ticker->OnClosed += {this, [this](Ticker*) { ++numberOfTickersShown; }};
}

Routine UITestTickers::WaitShown() {
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
}

Routine UITestTickers::WaitGone() {
  co_await WaitFor(New<ComponentDisappeared<Ticker>>());
}

Routine UITestTickers::WaitForNewTicker() {
  // Taken on entry, so the call has to come while the current ticker is still up. With seen at 0
  // the wait ends when the first ticker closes and the count reaches 1; the next call starts from
  // 1 and waits for 2.
  const int seen = numberOfTickersShown;
  co_await WaitFor(
      New<Predicate>("NewTicker", [this, seen] { return numberOfTickersShown == seen + 1; }));
}

Routine UITestTickers::MessageTickerShown() {
  tickersManager->ShowMessage("buttonLabelTest1Mile");
  co_await WaitShown();
  co_await AssertLabel(kTickerText, Localize("buttonLabelTest1Mile"));
  co_await WaitGone();
}

Routine UITestTickers::MultipleAchievementLevelTickersShown() {
  auto first = New<wire::AchievementLevel>();
  first->SetLevel(1);
  auto second = New<wire::AchievementLevel>();
  second->SetLevel(2);
  // front() needs at least one active stock car. Its id goes into the unlock set, and its model
  // name is what the second label must quote.
  auto stock = settings->Cars()->Active().front();
  auto cars = New<Set<int32_t>>();
  cars->Add(stock->Id());
  second->SetUnlockCars(cars);
  // The third level unlocks decal 439: a copy of the first decal the current car's catalogue
  // offers, under that id, which the car then offers too.
  constexpr int32_t kDecalId = 439;
  Ptr<PlayerCar> current = settings->Profile()->PlayerCars->CurrentCar();
  const auto& catalogue = current->StockCar()->Thrift()->Customizations();
  Check(catalogue && catalogue->DecalIds() && !catalogue->DecalIds()->empty(),
        "the current car's catalogue offers decals");
  Ptr<wire::CustomizationAsset> decal =
      settings->GetCarCustomizationAssetByKey(catalogue->DecalIds()->Items().front());
  Check(decal != nullptr, "the first decal of the current car's catalogue is known");
  // Two numbers are in play: the catalogue's decal ids are the keys by which assets are looked up,
  // while the level's unlock set holds the asset's own id, 439. The id is written before the asset
  // is added, and the result of adding it goes into the catalogue.
  decal->SetId(kDecalId);
  catalogue->DecalIds()->Add(settings->AddCarCustomizationAsset(decal));
  auto third = New<wire::AchievementLevel>();
  third->SetLevel(3);
  auto decals = New<Set<int32_t>>();
  decals->Add(kDecalId);
  third->SetUnlockDecals(decals);
  // All three are queued before the first wait; the labels below are then expected one per
  // closing.
  tickersManager->ShowAchievementLevel(first);
  tickersManager->ShowAchievementLevel(second);
  tickersManager->ShowAchievementLevel(third);
  co_await WaitShown();
  // The first level sets no cars, decals or premium funds, yet its label is expected to name
  // premium content, with the amount 0.
  co_await AssertLabel(kTickerText, Localize1("labelNewAchievementLevel", "1") + "\n" +
                                        Localize("labelNewContentUnlocked") + " 0 " +
                                        Localize("labelUnlockedContentPremium"));
  co_await WaitForNewTicker();
  co_await AssertLabel(kTickerText, Localize1("labelNewAchievementLevel", "2") + "\n" +
                                        Localize("labelNewContentUnlocked") + " " +
                                        Localize("labelUnlockedContentCar") + " \"" +
                                        stock->ModelName() + "\"");
  co_await WaitForNewTicker();
  co_await AssertLabel(kTickerText, Localize1("labelNewAchievementLevel", "3") + "\n" +
                                        Localize("labelNewContentUnlocked") + " " +
                                        Localize("labelUnlockedContentDecal") + " \"" +
                                        Localize("labelNameDecal") + std::to_string(kDecalId) +
                                        "\"");
}

Routine UITestTickers::MultipleAchievementTickersShown() {
  std::vector<Ptr<wire::Achievement>> list;
  // The brand number becomes part of the text keys: 3 leads to CAR_FIRST_OF_BRAND-3-name and
  // CAR_FIRST_OF_BRAND-3-descafter.
  for (int32_t brand : {3, 11}) {
    auto achievement = New<wire::Achievement>();
    achievement->SetType(wire::AchievementType::CAR_FIRST_OF_BRAND);
    achievement->SetValue(brand);
    list.push_back(achievement);
  }
  tickersManager->ShowAchievementsList(list);
  co_await WaitShown();
  co_await AssertLabel(kTickerText, Localize("CAR_FIRST_OF_BRAND-3-name") + "\n" +
                                        Localize("CAR_FIRST_OF_BRAND-3-descafter"));
  co_await WaitForNewTicker();
  co_await AssertLabel(kTickerText, Localize("CAR_FIRST_OF_BRAND-11-name") + "\n" +
                                        Localize("CAR_FIRST_OF_BRAND-11-descafter"));
  co_await WaitGone();
}

Routine UITestTickers::CarLikesAndTeamsTickersShown() {
  tickersManager->ShowCarLikes(999);
  tickersManager->ShowTeamsMessage("labelTeamRequested");
  co_await WaitShown();
  co_await AssertLabel(kTickerText, Localize1("labelLikesCount", "999"));
  co_await WaitForNewTicker();
  co_await AssertLabel(kTickerText, Localize("labelTeamRequested"));
  co_await WaitGone();
}

Routine UITestTickers::AchievementLevelTickerDisplayedCorrectlyAfterUpdateInLobby() {
  // This is the profile's own record, so the writes set the starting point: level, points and both
  // versions at 100. The update below carries 101 in all four.
  const Ptr<wire::Profile>& record = settings->Profile()->Thrift();
  record->SetVersion(100);
  record->SetAchievementLevelVersion(100);
  record->SetAchievementLevel(100);
  record->SetAchievementPoints(100);
  auto level = New<wire::AchievementLevel>();
  level->SetLevel(101);
  level->SetVersion(100);
  level->SetPremiumFunds(123);
  auto levels = New<List<Ptr<wire::AchievementLevel>>>();
  levels->Add(level);
  // The configured levels become a list of one, so the 123 in the expected label is the premium
  // funds of level 101.
  settings->Config()->GetThriftData()->SetAchievementLevels(levels);
  auto update = New<wire::Profile>();
  update->SetAchievementLevelVersion(101);
  update->SetAchievementLevel(101);
  update->SetAchievementPoints(101);
  update->SetVersion(101);
  auto response = New<wire::RaceEndResponse>();
  response->SetProfile(update);
  // Nothing is handed to the tickers manager in this scenario: the ticker has to follow from the
  // response alone.
  responseHandler->Handle(nullptr, response, {});
  co_await WaitShown();
  co_await AssertLabel(kTickerText, Localize1("labelNewAchievementLevel", "101") + "\n" +
                                        Localize("labelNewContentUnlocked") + " 123 " +
                                        Localize("labelUnlockedContentPremium"));
  co_await WaitGone();
}
