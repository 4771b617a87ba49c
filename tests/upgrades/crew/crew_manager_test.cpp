#include "upgrades/crew/crew_manager.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "core/application_event_dispatcher.h"
#include "events/restrictions/event_restrictions.h"
#include "player/config.h"
#include "player/crew_racer_car_source.h"
#include "player/cross_session_data.h"
#include "player/notification_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/analytics/analytics_manager.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/screens/ui_manager.h"
#include "wire/Config.h"
#include "wire/CrewManagerRequest.h"
#include "wire/CrewManagerResponse.h"
#include "wire/CrewMember.h"
#include "wire/CrewPromoterResponse.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewRacerRequest.h"
#include "wire/CrewRacerResponse.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkConfig.h"
#include "wire/EngineRepairRequest.h"
#include "wire/EngineRepairResponse.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/SyncResponse.h"

namespace {

using testing_garage::GarageTest;
using wire::CrewSpeciality;

class CrewManagerTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    now_ = static_cast<int32_t>(settings_->CurrentServerTimestamp());
    auto crew = New<Map<CrewSpeciality, Ptr<wire::CrewMember>>>();
    for (auto s : {CrewSpeciality::PROMOTER, CrewSpeciality::MANAGER, CrewSpeciality::RACER}) {
      auto m = New<wire::CrewMember>();
      m->SetSpeciality(s);
      crew->Set(s, m);
    }
    profile_->Thrift()->SetCrew(crew);
    crew_ = DependencyInjector::Resolve<CrewManager>();
  }
  wire::CrewMember& Racer() { return *profile_->Thrift()->Crew()->At(CrewSpeciality::RACER); }
  void Working(int32_t startedAgo, int32_t workTime) {
    auto work = New<wire::CrewRacerWork>();
    work->SetPlayerCarId(car_->Id());
    work->SetWorkTimeInSeconds(workTime);
    auto details = New<wire::CrewRacer>();
    details->SetCurrentWorkType(wire::CrewRacerWorkType::RACE_TWO);
    details->SetWorks(New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>());
    details->Works()->Set(wire::CrewRacerWorkType::RACE_TWO, work);
    Racer().SetRacerDetails(details);
    Racer().SetLastUseTime(now_ - startedAgo);
  }
  // The racer's second work is sped up at `premium` an hour.
  void ListSpeedUpPrice(int32_t premium) {
    auto hourly = New<wire::Price>();
    hourly->SetPremiumAmount(premium);
    auto sync = New<wire::SyncResponse>();
    sync->SetPricelist(New<wire::Pricelist>());
    sync->Pricelist()->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
    sync->Pricelist()->Items()->Set(900, hourly);
    settings_->Update(sync);
    auto config = wire::Clone(settings_->Config()->GetThriftData());
    auto works = New<wire::CrewRacerConfig>();
    works->SetWorksConfig(New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWorkConfig>>>());
    auto entry = New<wire::CrewRacerWorkConfig>();
    entry->SetSpeedUpPriceId(900);
    works->WorksConfig()->Set(wire::CrewRacerWorkType::RACE_TWO, entry);
    config->SetRacerConfig(works);
    settings_->Config()->Update(config);
  }
  int32_t now_ = 0;
  Ptr<CrewManager> crew_;
};

TEST_F(CrewManagerTest, TheRacersWork) {
  EXPECT_FALSE(crew_->IsActivated());
  EXPECT_EQ(crew_->CrewRacerActiveCarId(), 0);
  crew_->StartRacerRace(wire::CrewRacerWorkType::RACE_ONE, car_->Id(), nullptr);
  auto order = client_->Last<wire::CrewRacerRequest>(wire::Operation::CREW_RACER_USE);
  EXPECT_EQ(order->RequestType(), wire::CrewRacerRequestType::ORDER);
  EXPECT_EQ(order->PlayerCarId(), car_->Id());
  EXPECT_EQ(order->WorkType(), wire::CrewRacerWorkType::RACE_ONE);
  EXPECT_TRUE(order->HasProfileVersion());

  Working(100, 3760);  // 61 minutes left
  EXPECT_TRUE(crew_->IsActivated());
  EXPECT_EQ(crew_->CrewRacerActiveCarId(), car_->Id());
  EXPECT_FALSE(crew_->HasRacerReward());
  // The racer's car is away: events do not take it.
  EventRestrictions restrictions;
  restrictions.ExactApplicablePlayerCarIds = {car_->Id()};
  EXPECT_FALSE(restrictions.CurrentCarApplies(*settings_, crew_.get()));
  EXPECT_TRUE(restrictions.CurrentCarApplies(*settings_, nullptr));

  // Without a listed speed-up price the work is not finished now: nothing is sent.
  const size_t sentBefore = client_->sent.size();
  crew_->ForceRacerRace();
  EXPECT_EQ(client_->sent.size(), sentBefore);

  // Finishing now costs the hourly price for every started hour left.
  ListSpeedUpPrice(5);
  crew_->ForceRacerRace();
  auto now = client_->Last<wire::CrewRacerRequest>(wire::Operation::CREW_RACER_USE);
  EXPECT_EQ(now->RequestType(), wire::CrewRacerRequestType::DO_IT_NOW);
  EXPECT_EQ(now->Price()->PremiumAmount(), 10);
  EXPECT_EQ(now->SecondsBeforeWorkCompleted(), 3660);

  Working(3760, 3760);
  EXPECT_TRUE(crew_->HasRacerReward());
  bool done = false;
  crew_->FinishRacer({{Keep{crew_}, [&] { done = true; }}});
  EXPECT_EQ(client_->Last<wire::CrewRacerRequest>(wire::Operation::CREW_RACER_USE)->RequestType(),
            wire::CrewRacerRequestType::CLAIM);
  for (int i = 0; i < 3; ++i) client_->Answer(New<wire::CrewRacerResponse>());
  EXPECT_TRUE(done);
  EXPECT_EQ(client_->locksHeld, 0);
}

// Every started hour left is paid, counted to the millisecond: under an hour costs one, a
// little over an hour two; the seconds left are sent whole, cut toward zero.
TEST_F(CrewManagerTest, FinishingNowPaysEveryStartedHourAndSendsTheWholeSecondsLeft) {
  ListSpeedUpPrice(5);
  // The work starts on the clock's last full second, a fraction of a second ago.
  while (settings_->CurrentServerTime() % 1000 == 0) runtime_.Frame(1.0 / 60);
  now_ = static_cast<int32_t>(settings_->CurrentServerTimestamp());
  struct Case {
    int32_t workTime, premium, seconds;
  } cases[] = {{3600, 5, 3599}, {3601, 10, 3600}, {7200, 10, 7199}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workTime);
    Working(0, c.workTime);
    crew_->ForceRacerRace();
    auto now = client_->Last<wire::CrewRacerRequest>(wire::Operation::CREW_RACER_USE);
    EXPECT_EQ(now->Price()->PremiumAmount(), c.premium);
    EXPECT_EQ(now->SecondsBeforeWorkCompleted(), c.seconds);
  }
}

class ScheduledNotifications : public NotificationManager {
 public:
  std::vector<int32_t> sent;
  void SendNotification(int32_t id, const std::string&, int32_t) override { sent.push_back(id); }
};

// A racer's work finished from a car tile is claimed as the lobby claims it: the player is
// reminded later that the racer is idle, and the caller goes on once the reward is closed,
// where the lobby would open the racer's screen.
TEST_F(CrewManagerTest, FinishingTheRacersWorkClaimsItAsTheLobbyDoesAndCallsBack) {
  auto notifications = New<ScheduledNotifications>();
  DependencyInjector::ReplaceComponent<NotificationManager>(notifications);
  constexpr int32_t kIdleReminder = 3034;
  for (bool fromLobby : {true, false}) {
    SCOPED_TRACE(fromLobby ? "lobby" : "car tile");
    notifications->sent.clear();
    Working(3760, 3760);
    bool done = false;
    if (fromLobby)
      crew_->ClaimRacerReward(false);
    else
      crew_->FinishRacer({{Keep{crew_}, [&] { done = true; }}});
    EXPECT_EQ(client_->Last<wire::CrewRacerRequest>(wire::Operation::CREW_RACER_USE)->RequestType(),
              wire::CrewRacerRequestType::CLAIM);
    client_->Answer(New<wire::CrewRacerResponse>());
    EXPECT_NE(std::find(notifications->sent.begin(), notifications->sent.end(), kIdleReminder),
              notifications->sent.end());
    EXPECT_EQ(done, !fromLobby);
  }
}

TEST_F(CrewManagerTest, RepairManagerAndReadyMarks) {
  car_->Thrift()->SetEngineBlownRepairCost(20000);  // more than the 10000 funds
  crew_->RepairEngine(nullptr, car_->Id());
  EXPECT_TRUE(client_->sent.empty());
  // A repair priced below zero would pay the player for it: it is not sent.
  car_->Thrift()->SetEngineBlownRepairCost(-400);
  crew_->RepairEngine(nullptr, car_->Id());
  EXPECT_TRUE(client_->sent.empty());
  car_->Thrift()->SetEngineBlownRepairCost(400);
  crew_->RepairEngine(nullptr, car_->Id());
  auto repair = client_->Last<wire::EngineRepairRequest>(wire::Operation::ENGINE_REPAIR);
  EXPECT_EQ(repair->Price()->Amount(), 400);
  EXPECT_EQ(repair->PlayerCarId(), car_->Id());

  auto& manager = *profile_->Thrift()->Crew()->At(CrewSpeciality::MANAGER);
  manager.SetCooldownInSeconds(600);
  manager.SetLastUseTime(now_);
  int marks = 0;
  crew_->OnCrewMarksChange += {crew_.get(), [&] { ++marks; }};
  crew_->UpdateReadyMarks();  // asleep: remembered
  EXPECT_EQ(marks, 0);
  manager.SetLastUseTime(now_ - 601);
  crew_->UpdateReadyMarks();  // woke since the last check
  EXPECT_EQ(marks, 1);
  EXPECT_TRUE(crew_->IsMarked(CrewSpeciality::MANAGER));
  EXPECT_FALSE(crew_->IsMarked(CrewSpeciality::PROMOTER));
  // The mark is the one the lobby's crew panel reads.
  EXPECT_TRUE(profile_->CrossSessionData->CrewMemberManagerReadyMark());
  EXPECT_FALSE(profile_->CrossSessionData->CrewMemberManagerSleepOnLastCheck());
  crew_->UpdateReadyMarks();
  EXPECT_EQ(marks, 1);

  EXPECT_TRUE(crew_->IsCrewMemberLocked(CrewSpeciality::MANAGER));
  profile_->Thrift()->SetUnlockedContent(wire::Bytes(std::vector<uint8_t>(10, 0xFF)));
  EXPECT_FALSE(crew_->IsCrewMemberLocked(CrewSpeciality::MANAGER));
  EXPECT_EQ(crew_->MemberState(CrewSpeciality::MANAGER), CrewMemberState::Complete);

  crew_->UseCrewManager(New<wire::Price>(), 2101, nullptr);
  EXPECT_EQ(client_->Last<wire::CrewManagerRequest>(wire::Operation::CREW_MANAGER_BUY_POINTS)
                ->ItemPricelistId(),
            2101);
  Ptr<wire::Price> awake;
  crew_->UseCrewMember(CrewSpeciality::PROMOTER,
                       {{Keep{crew_}, [&](const Ptr<wire::Price>& p) { awake = p; }}}, nullptr);
  ASSERT_TRUE(awake);  // awake: nothing to pay
  EXPECT_TRUE(awake->IsZero());
}

// A repair the server made though its answer was lost ends as an answered one: the repair
// screen closes on it instead of offering to pay again for a mended engine.
TEST_F(CrewManagerTest, ARepairWhoseAnswerWasLostEndsAsAnsweredOnceItWasApplied) {
  car_->Thrift()->SetEngineBlownRepairCost(400);
  int repaired = 0;
  crew_->RepairEngine({{Keep{crew_}, [&] { ++repaired; }}}, car_->Id());
  client_->FailAnswerLost(AnswerLost::Outcome::Applied);
  EXPECT_EQ(repaired, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
  crew_->RepairEngine({{Keep{crew_}, [&] { ++repaired; }}}, car_->Id());
  client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
  EXPECT_EQ(repaired, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 1);  // the player is told it may have gone through
  EXPECT_EQ(client_->locksHeld, 0);
}

// A work finished now whose answer was lost after the server made it shows what it paid, read
// from the balance the sync brought: the speed-up's price is not counted as a loss of the
// reward. A work that paid no money opens the prize box it paid instead.
TEST_F(CrewManagerTest, AWorkFinishedNowWhoseAnswerWasLostShowsWhatItPaid) {
  ListSpeedUpPrice(5);
  auto ui = DependencyInjector::Resolve<UIManager>();
  profile_->Thrift()->SetFunds(100);
  profile_->Thrift()->SetPremiumFunds(50);
  Working(100, 3760);  // two hours begun: 10 gold
  crew_->ForceRacerRace();
  // The sync: 10 gold paid, 3 gold and 500 cash won.
  profile_->Thrift()->SetFunds(600);
  profile_->Thrift()->SetPremiumFunds(43);
  client_->FailAnswerLost(AnswerLost::Outcome::Applied);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
  auto* popup = ui->GetScreen<MultiRewardPopupScreen>();
  ASSERT_NE(popup, nullptr);
  int32_t funds = 0, premium = 0;
  for (const auto& reward : *popup->RewardsList()) {
    if (auto* f = dynamic_cast<PrizeViewWrappers::PrizeFunds*>(reward->PrizeItem.get()))
      funds += f->Amount;
    if (auto* g = dynamic_cast<PrizeViewWrappers::PrizePremiumFunds*>(reward->PrizeItem.get()))
      premium += g->Amount;
  }
  EXPECT_EQ(funds, 500);
  EXPECT_EQ(premium, 3);
  EXPECT_EQ(client_->locksHeld, 0);

  // Nothing is known of what a lost answer that may not have gone through did: the player is
  // told so and no reward is made up.
  ui->DisposeScreen(popup);
  Working(100, 3760);
  crew_->ForceRacerRace();
  client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
  EXPECT_EQ(client_->errorHandlerCalls, 1);
  EXPECT_EQ(ui->GetScreen<MultiRewardPopupScreen>(), nullptr);
}

TEST_F(CrewManagerTest, RemovingACarSkipsTheRacersCar) {
  for (int64_t id : {42, 43}) {
    auto record = New<wire::PlayerCar>();
    record->SetId(id);
    record->SetCarId(stock_->Id());
    profile_->PlayerCars->Add(record);
  }
  auto cars = profile_->PlayerCars;
  cars->SetCurrentCar(cars->GetCarById(42));
  const int64_t next = cars->Items()[static_cast<size_t>(cars->GetCarIndex(42)) - 1]->Id();
  Working(10, 600);
  Racer().RacerDetails()->Works()->At(wire::CrewRacerWorkType::RACE_TWO)->SetPlayerCarId(next);
  cars->RemoveCar(42);
  EXPECT_NE(cars->CurrentCar()->Id(), next);
}

// The player's cars take the racer's car from whatever answers their source: one that names a
// car moves the current one past it, one without the crew's service leaves the index alone.
class NamedRacerCar : public CrewRacerCarSource {
 public:
  std::optional<int64_t> away;
  std::optional<int64_t> CrewRacerActiveCarId() override { return away; }
};

TEST_F(CrewManagerTest, RemovingACarSkipsTheCarThatTheSourceNames) {
  for (int64_t id : {42, 43}) {
    auto record = New<wire::PlayerCar>();
    record->SetId(id);
    record->SetCarId(stock_->Id());
    profile_->PlayerCars->Add(record);
  }
  auto source = New<NamedRacerCar>();
  DependencyInjector::ReplaceComponent<CrewRacerCarSource>(source);
  auto cars = profile_->PlayerCars;
  for (bool named : {false, true}) {
    SCOPED_TRACE(named);
    cars->SetCurrentCar(cars->GetCarById(42));
    const int64_t next = cars->Items()[static_cast<size_t>(cars->GetCarIndex(42)) - 1]->Id();
    source->away = named ? std::optional<int64_t>(next) : std::nullopt;
    cars->RemoveCar(42);
    EXPECT_EQ(cars->CurrentCar()->Id() == next, !named);
    auto record = New<wire::PlayerCar>();
    record->SetId(42);
    record->SetCarId(stock_->Id());
    cars->Add(record);
  }
}

}  // namespace

namespace {

class CurrencyRecorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name.find("virtual_currency") != std::string::npos) events.emplace_back(name, attributes);
  }
};

}  // namespace

// Another device takes the session over while the manager's or the promoter's request is out:
// the answers still reach the callers.
TEST_F(CrewManagerTest, AnswersAfterTheProfileWasClearedStillReachTheCaller) {
  int done = 0;
  Callback<> count{{Keep{crew_}, [&] { ++done; }}};
  crew_->UseCrewManager(New<wire::Price>(), std::nullopt, count);
  settings_->ResetActiveProfile();
  client_->Answer(New<wire::CrewManagerResponse>());
  EXPECT_EQ(done, 1);
  crew_->UsePromoter(New<wire::Price>(), std::nullopt, std::nullopt, count, {});
  client_->Answer(New<wire::CrewPromoterResponse>());
  EXPECT_EQ(done, 2);
}

// A manager's or promoter's package the server sold though its answer was lost ends as an
// answered one (its screen tells of it and closes) instead of offering to pay again; one that
// may not have gone through is the error handler's to tell, and the promoter's screen closes.
TEST_F(CrewManagerTest, APackageWhoseAnswerWasLostEndsAsAnsweredOnceItWasApplied) {
  for (const bool promoter : {false, true}) {
    SCOPED_TRACE(promoter ? "promoter" : "manager");
    int bought = 0, failed = 0;
    auto send = [&] {
      Callback<> done{{Keep{crew_}, [&] { ++bought; }}};
      if (promoter)
        crew_->UsePromoter(New<wire::Price>(), 2104, std::nullopt, done,
                           {{Keep{crew_}, [&] { ++failed; }}});
      else
        crew_->UseCrewManager(New<wire::Price>(), 2100, done);
    };
    const int errors = client_->errorHandlerCalls;
    send();
    client_->FailAnswerLost(AnswerLost::Outcome::Applied);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(client_->errorHandlerCalls, errors);
    send();
    client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(failed, promoter ? 1 : 0);
    EXPECT_EQ(client_->errorHandlerCalls, errors + 1);
    EXPECT_EQ(client_->locksHeld, 0);
  }
}

// Pressed after another device took the session over, the racer's and the repair buttons send
// nothing: there is no profile to send the version of or to pay from.
TEST_F(CrewManagerTest, TheRacerAndTheRepairSendNothingWithoutAProfile) {
  Working(3760, 3760);
  car_->Thrift()->SetEngineBlownRepairCost(400);
  settings_->ResetActiveProfile();
  const size_t before = client_->sent.size();
  EXPECT_NO_THROW(crew_->StartRacerRace(wire::CrewRacerWorkType::RACE_ONE, car_->Id(), {}));
  EXPECT_NO_THROW(crew_->RepairEngine(nullptr, car_->Id()));
  EXPECT_EQ(client_->sent.size(), before);
}

TEST_F(CrewManagerTest, ThePromotersPriceAndTheRacersPayAreReportedWithTheBalanceBefore) {
  auto recorder = New<CurrencyRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);

  auto price = New<wire::Price>();
  price->SetPremiumAmount(7);
  crew_->UsePromoter(price, std::nullopt, std::nullopt, {}, {});
  EXPECT_TRUE(recorder->events.empty());  // nothing before the answer
  profile_->Thrift()->SetPremiumFunds(93);
  client_->Answer(New<wire::CrewPromoterResponse>());
  ASSERT_EQ(recorder->events.size(), 1u);
  const auto& spend = recorder->events[0].second;
  EXPECT_EQ(recorder->events[0].first, "spend_virtual_currency");
  EXPECT_EQ(spend["item_group"], "crew");
  EXPECT_EQ(spend["item_name"], "promoter");
  EXPECT_EQ(spend["item_value"], 7);
  EXPECT_EQ(spend["balance"]["premium_funds"], 100);
  EXPECT_EQ(spend["balance"]["funds"], 10000);

  // A claim without an award reports nothing; one with an award reports what it paid.
  recorder->events.clear();
  Working(3760, 3760);
  crew_->FinishRacer({});
  client_->Answer(New<wire::CrewRacerResponse>());
  EXPECT_TRUE(recorder->events.empty());
  Working(3760, 3760);
  crew_->FinishRacer({});
  auto prize = New<wire::Prize>();
  prize->SetFunds(250);
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(prize);
  auto answer = New<wire::CrewRacerResponse>();
  answer->SetAwardResult(award);
  profile_->Thrift()->SetFunds(1);  // the balance reported is the one from before the request
  client_->Answer(answer);
  ASSERT_EQ(recorder->events.size(), 1u);
  const auto& earn = recorder->events[0].second;
  EXPECT_EQ(recorder->events[0].first, "earn_virtual_currency");
  EXPECT_EQ(earn["currency_name"], "funds");
  EXPECT_EQ(earn["item_value"], 250);
  EXPECT_EQ(earn["item_group"], "crew_racer_reward");
  EXPECT_EQ(earn["item_name"], "reward");
  EXPECT_EQ(earn["balance"]["funds"], 10000);
  EXPECT_EQ(earn["work_type"], "RACE_TWO");
  EXPECT_EQ(earn["player_car_id"], car_->Id());
  EXPECT_EQ(earn["source"], "crew_racer");
  EXPECT_EQ(earn["car.stock_id"], car_->CarId());
}

namespace {

TEST_F(CrewManagerTest, AMembersPictureCountsItsRestDownAndRereadsTheClockAfterTheBackground) {
  EXPECT_EQ(crew_->CreateCrewMemberProperty(CrewSpeciality::MANAGER)->State(),
            CrewMemberState::Locked);
  profile_->Thrift()->SetUnlockedContent(wire::Bytes(std::vector<uint8_t>(10, 0xFF)));

  auto awake = crew_->CreateCrewMemberProperty(CrewSpeciality::PROMOTER);
  EXPECT_EQ(awake->State(), CrewMemberState::Complete);
  EXPECT_EQ(awake->ImageColorProperty(), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(awake->CooldownTimeProperty(), "");

  auto& manager = *profile_->Thrift()->Crew()->At(CrewSpeciality::MANAGER);
  manager.SetCooldownInSeconds(3);
  manager.SetLastUseTime(now_);
  auto resting = crew_->CreateCrewMemberProperty(CrewSpeciality::MANAGER);
  EXPECT_EQ(resting->State(), CrewMemberState::Busy);
  EXPECT_EQ(resting->ImageColorProperty(), glm::vec4(0, 0, 0, 1));
  EXPECT_FALSE(resting->CooldownTimeProperty().empty());

  // One second of rest gone; then the player returns after a long absence and the clock says
  // the member is up: the count reads the server clock instead of counting on.
  for (int i = 0; i < 70; ++i) runtime_.Frame(1.0 / 60);
  EXPECT_EQ(resting->State(), CrewMemberState::Busy);
  manager.SetLastUseTime(now_ - 100);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->Resume();
  for (int i = 0; i < 70; ++i) runtime_.Frame(1.0 / 60);
  EXPECT_EQ(resting->State(), CrewMemberState::Complete);
  EXPECT_EQ(resting->ImageColorProperty(), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(resting->CooldownTimeProperty(), "");
}

// Only a return from the background makes the count read the clock: one that went back to the
// background before the next second counts on.
TEST_F(CrewManagerTest, AMembersPictureCountsOnWhenTheGameWentBackToTheBackground) {
  profile_->Thrift()->SetUnlockedContent(wire::Bytes(std::vector<uint8_t>(10, 0xFF)));
  auto& manager = *profile_->Thrift()->Crew()->At(CrewSpeciality::MANAGER);
  manager.SetCooldownInSeconds(3);
  manager.SetLastUseTime(now_);
  auto resting = crew_->CreateCrewMemberProperty(CrewSpeciality::MANAGER);
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  dispatcher->Resume();
  dispatcher->Suspend();
  manager.SetLastUseTime(now_ - 100);
  for (int i = 0; i < 70; ++i) runtime_.Frame(1.0 / 60);
  EXPECT_EQ(resting->State(), CrewMemberState::Busy);
}

TEST_F(CrewManagerTest, TheFundsCheckAddsTheAwakePriceAndAShortfallWaitsForTheNotEnoughPopup) {
  auto price = [](int32_t funds, int32_t premium) {
    auto p = New<wire::Price>();
    if (funds) p->SetAmount(funds);
    if (premium) p->SetPremiumAmount(premium);
    return p;
  };
  Ptr<wire::Price> paid;
  int cancelled = 0;
  Callback<Ptr<wire::Price>> onSuccess{{Keep{crew_}, [&](const Ptr<wire::Price>& p) { paid = p; }}};
  Callback<> onCancelled{{Keep{crew_}, [&] { ++cancelled; }}};

  // 500 funds for the race and 20 premium to wake the member: both are affordable.
  crew_->CheckEnoughFunds(price(500, 0), price(0, 20), car_->StockCar(), onSuccess, onCancelled,
                          "Promoter");
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->Amount(), 500);
  EXPECT_EQ(paid->PremiumAmount(), 20);
  EXPECT_EQ(cancelled, 0);
  EXPECT_TRUE(client_->sent.empty());  // the check itself never sends

  // 500 premium against the profile's 100: nothing is paid; the popup says 400 are missing
  // and the caller is let go once it is closed.
  paid = nullptr;
  crew_->CheckEnoughFunds(price(0, 500), nullptr, car_->StockCar(), onSuccess, onCancelled,
                          "Promoter");
  EXPECT_FALSE(paid);
  auto ui = DependencyInjector::Resolve<UIManager>();
  NoEnoughCurrency* popup = ui->GetScreen<NotEnoughPremiumScreen>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->NotEnoughAmount(), 400);
  EXPECT_EQ(cancelled, 0);
  popup->OnBackPressed();
  for (int i = 0; i < 60 && cancelled == 0; ++i) runtime_.Frame(1.0 / 60);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(paid);
  EXPECT_TRUE(client_->sent.empty());

  // 120 premium for the option and 20 to wake the member, against 100: the popup names the 40
  // the whole purchase lacks, the wake-up included.
  crew_->CheckEnoughFunds(price(0, 120), price(0, 20), car_->StockCar(), onSuccess, onCancelled,
                          "Promoter");
  EXPECT_FALSE(paid);
  popup = ui->GetScreen<NotEnoughPremiumScreen>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->NotEnoughAmount(), 40);
  popup->OnBackPressed();
  for (int i = 0; i < 60 && cancelled == 1; ++i) runtime_.Frame(1.0 / 60);
  EXPECT_EQ(cancelled, 2);
}

// Waking a member for 120 premium on top of a 30-premium option is a large spend: the
// confirmation names what is bought and the total, and confirming pays it.
TEST_F(CrewManagerTest, ALargePremiumSpendIsConfirmedWithWhatItBuysAndItsTotal) {
  profile_->Thrift()->SetPremiumFunds(500);
  auto option = New<wire::Price>();
  option->SetPremiumAmount(30);
  auto wake = New<wire::Price>();
  wake->SetPremiumAmount(120);
  Ptr<wire::Price> paid;
  crew_->CheckEnoughFunds(option, wake, car_->StockCar(),
                          {{Keep{crew_}, [&](const Ptr<wire::Price>& p) { paid = p; }}}, {},
                          "Manager");
  EXPECT_FALSE(paid);
  auto* confirm = DependencyInjector::Resolve<UIManager>()->GetScreen<STV::ConfirmPurchaseScreen>();
  ASSERT_NE(confirm, nullptr);
  const std::string message = confirm->Config().message;
  EXPECT_NE(message.find("Manager"), std::string::npos) << message;
  EXPECT_NE(message.find("150"), std::string::npos) << message;
  confirm->Confirm();
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->PremiumAmount(), 150);
}

}  // namespace
