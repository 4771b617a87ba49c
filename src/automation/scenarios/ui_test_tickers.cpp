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
#include "wire/Profile.h"
#include "wire/RaceEndResponse.h"

REFLECT(UITestTickers, UITestCareer);
UI_TEST_FIXTURE(UITestTickers)
UI_TEST(UITestTickers, MessageTickerShown)
UI_TEST(UITestTickers, MultipleAchievementLevelTickersShown)
UI_TEST(UITestTickers, MultipleAchievementTickersShown)
UI_TEST(UITestTickers, CarLikesAndTeamsTickersShown)
UI_TEST(UITestTickers, AchievementLevelTickerDisplayedCorrectlyAfterUpdateInLobby)

namespace {

UIManager& Ui() {
  return *DependencyInjector::Resolve<UIManager>();
}
Ptr<TickersManager> Tickers() {
  return DependencyInjector::Resolve<TickersManager>();
}

std::string Localize1(const std::string& key, const std::string& value) {
  return Format(Localize(key), value);
}

}  // namespace

Routine UITestTickers::Init() {
  co_await UITestGenericFunctions::Init();
  co_await LoadLobbyHome();
  co_await WaitFor(New<ObjectAppeared>("UI"));
  numberOfTickersShown_ = 0;
  if (Ticker* ticker = Ui().GetTicker()) {
    ticker->OnClosed += {this, [this](Ticker*) { ++numberOfTickersShown_; }};
  }
}

Routine UITestTickers::WaitShown() {
  co_await WaitFor(New<Predicate>("TickerShown", [] {
    Ticker* t = Ui().GetTicker();
    return t && t->GetState() == Ticker::State::OpenIdle;
  }));
}

Routine UITestTickers::WaitGone() {
  co_await WaitFor(New<Predicate>("TickerGone", [] {
    Ticker* t = Ui().GetTicker();
    return t && t->GetState() == Ticker::State::Closed;
  }));
}

Routine UITestTickers::WaitForNewTicker() {
  int seen = numberOfTickersShown_;
  co_await WaitFor(
      New<Predicate>("NewTicker", [this, seen] { return numberOfTickersShown_ == seen + 1; }));
  co_await WaitShown();
}

void UITestTickers::AssertLabel(const std::string& expected) {
  Ticker* ticker = Ui().GetTicker();
  UiText* label = ticker ? ticker->messageLabel.get() : nullptr;
  std::string actual = label ? label->Text() : std::string();
  Check(actual == expected,
        "Label Ticker/BG-Ticker/Text: expected \"" + expected + "\", shown \"" + actual + "\"");
}

Routine UITestTickers::MessageTickerShown() {
  co_await Init();
  Tickers()->ShowMessage("buttonLabelTest1Mile");
  co_await WaitShown();
  AssertLabel(Localize("buttonLabelTest1Mile"));
  co_await WaitGone();
}

Routine UITestTickers::MultipleAchievementLevelTickersShown() {
  co_await Init();
  auto settings = DependencyInjector::Resolve<Settings>();
  auto first = New<wire::AchievementLevel>();
  first->SetLevel(1);
  auto second = New<wire::AchievementLevel>();
  second->SetLevel(2);
  auto stock = settings->Cars()->Active().front();
  auto cars = New<Set<int32_t>>();
  cars->Add(stock->Id());
  second->SetUnlockCars(cars);
  // The third level unlocks the first decal the current car's catalogue offers.
  auto third = New<wire::AchievementLevel>();
  third->SetLevel(3);
  auto decals = New<Set<int32_t>>();
  decals->Add(1);
  third->SetUnlockDecals(decals);
  Tickers()->ShowAchievementLevel(first);
  Tickers()->ShowAchievementLevel(second);
  Tickers()->ShowAchievementLevel(third);
  co_await WaitShown();
  AssertLabel(Localize1("labelNewAchievementLevel", "1") + "\n" +
              Localize("labelNewContentUnlocked") + " 0 " +
              Localize("labelUnlockedContentPremium"));
  co_await WaitForNewTicker();
  AssertLabel(Localize1("labelNewAchievementLevel", "2") + "\n" +
              Localize("labelNewContentUnlocked") + " " + Localize("labelUnlockedContentCar") +
              " \"" + stock->ModelName() + "\"");
  co_await WaitForNewTicker();
  AssertLabel(Localize1("labelNewAchievementLevel", "3") + "\n" +
              Localize("labelNewContentUnlocked") + " " + Localize("labelUnlockedContentDecal") +
              " \"" + Localize("labelNameDecal") + "1\"");
}

Routine UITestTickers::MultipleAchievementTickersShown() {
  co_await Init();
  std::vector<Ptr<wire::Achievement>> list;
  for (int32_t brand : {3, 11}) {
    auto achievement = New<wire::Achievement>();
    achievement->SetType(wire::AchievementType::CAR_FIRST_OF_BRAND);
    achievement->SetValue(brand);
    list.push_back(achievement);
  }
  Tickers()->ShowAchievementsList(list);
  co_await WaitShown();
  AssertLabel(Localize("CAR_FIRST_OF_BRAND-3-name") + "\n" +
              Localize("CAR_FIRST_OF_BRAND-3-descafter"));
  co_await WaitForNewTicker();
  AssertLabel(Localize("CAR_FIRST_OF_BRAND-11-name") + "\n" +
              Localize("CAR_FIRST_OF_BRAND-11-descafter"));
  co_await WaitGone();
}

Routine UITestTickers::CarLikesAndTeamsTickersShown() {
  co_await Init();
  Tickers()->ShowCarLikes(999);
  Tickers()->ShowTeamsMessage("labelTeamRequested");
  co_await WaitShown();
  AssertLabel(Localize1("labelLikesCount", "999"));
  co_await WaitForNewTicker();
  AssertLabel(Localize("labelTeamRequested"));
  co_await WaitGone();
}

Routine UITestTickers::AchievementLevelTickerDisplayedCorrectlyAfterUpdateInLobby() {
  co_await Init();
  auto settings = DependencyInjector::Resolve<Settings>();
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
  settings->Config()->GetThriftData()->SetAchievementLevels(levels);
  auto update = New<wire::Profile>();
  update->SetAchievementLevelVersion(101);
  update->SetAchievementLevel(101);
  update->SetAchievementPoints(101);
  update->SetVersion(101);
  auto response = New<wire::RaceEndResponse>();
  response->SetProfile(update);
  DependencyInjector::Resolve<ResponseHandler>()->Handle(nullptr, response, {});
  co_await WaitShown();
  AssertLabel(Localize1("labelNewAchievementLevel", "101") + "\n" +
              Localize("labelNewContentUnlocked") + " 123 " +
              Localize("labelUnlockedContentPremium"));
  co_await WaitGone();
}
