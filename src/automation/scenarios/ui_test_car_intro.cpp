/*
 * Plays through the screens of a car introduction: its result after the end, its older briefing
 * and the popup that presents a new car. Each scenario first plants what the server would send,
 * either statistics on the profile or a notification in the config, and then opens the lobby or
 * the briefing that reacts to it. It walks the screens by pressing buttons and waiting for the
 * next screen. Two scenarios finish by visiting the same place again, with the planted data still
 * there or already used, to see that nothing is shown twice.
 */
#include "automation/scenarios/ui_test_car_intro.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "events/car_intro/car_introduction_popup_controller.h"
#include "events/car_intro/event_car_intro_result_screen.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/car_intro/event_car_intro_season_screen_v2.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "lobby/lobby_screen.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_rewards.h"
#include "rewards/views/super_box_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/Car.h"
#include "wire/CarIntroStats.h"
#include "wire/Config.h"
#include "wire/Coupon.h"
#include "wire/EventAwardStats.h"
#include "wire/NotificationConfig.h"
#include "wire/Prize.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/codec.h"

REFLECT(UITestCarIntro, UITest);
UI_TEST_FIXTURE(UITestCarIntro)
UI_SET_UP(UITestCarIntro, Init)
UI_TEST(UITestCarIntro, EndedEventShowsItsResultOnce)
UI_TEST(UITestCarIntro, OlderBriefingRacesFromTheSeasonScreen)
UI_TEST(UITestCarIntro, TheBriefingPresentsANewCarOnce)

namespace {

// What the server sends once a car introduction has ended: the player's figures, what the
// event paid and a special prize of one wild card for his top-five place.
Ptr<wire::CarIntroStats> EndedEventStats(const Settings& settings) {
  auto stats = New<wire::CarIntroStats>();
  // The scenario looks for this same id in the profile's cross-session data once the result has
  // been shown, so the two numbers must change together.
  stats->SetEventId(4242);
  stats->SetRank(4);
  // Milliseconds: 11482 has to appear on the result screen as 11.482 seconds.
  stats->SetBestRaceTime(11482);
  stats->SetCompletedRaces(14);
  stats->SetAllRaces(15);
  // With an empty catalogue the car id stays unset instead of reading the front of an empty list.
  if (settings.Cars() && !settings.Cars()->All().empty())
    stats->SetCarId(settings.Cars()->All().front()->Id());
  auto awards = New<wire::EventAwardStats>();
  awards->SetFunds(18500);
  awards->SetBlueprints(6);
  awards->SetWildCards(3);
  auto coupons = New<Map<int32_t, int32_t>>();
  (*coupons)[static_cast<int32_t>(wire::Coupon::CUSTOMIZATION)] = 2;
  awards->SetCoupons(coupons);
  stats->SetEventAwardStats(awards);
  // The special prize is kept apart from the awards. Its one wild card must be counted under
  // special rewards as 1, while the three awarded cards show as 3.
  auto prize = New<wire::Prize>();
  auto cards = New<List<Ptr<wire::WildCard>>>();
  auto card = New<wire::WildCard>();
  card->SetAmount(1);
  cards->Add(card);
  prize->SetWildCards(cards);
  stats->SetSpecialPrize(prize);
  return stats;
}

}  // namespace

// Asks for the events and returns without waiting for them; the scenarios do their own waiting on
// screens.
Routine UITestCarIntro::Init() {
  uiManager = DependencyInjector::Resolve<UIManager>();
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  co_return;
}

Routine UITestCarIntro::EndedEventShowsItsResultOnce() {
  auto settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings->Profile();
  // The statistics must be on the profile before the lobby is loaded, because the lobby decides on
  // opening whether there is a result to show.
  profile->CarIntroStats = EndedEventStats(*settings);
  // The result comes over the lobby as it opens.
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<EventCarIntroResultScreen>();
  // The id is recorded when the result is shown, not when it is closed. This record is what lets
  // the next visit tell that the event has been seen.
  if (profile->CrossSessionData->CarIntroFinalStatsShownId() != 4242)
    Fail("the result did not record its event as shown");
  co_await Seconds{1};
  // The figures are the ended event's as the server sent them: 14 of 15 races, a best of
  // 11.482 seconds, fourth place, 18500 cash, 6 blueprints, 3 wild cards, 2 coupons and one
  // wild card as the special prize.
  auto* result = uiManager->GetScreen<EventCarIntroResultScreen>();
  Check(result != nullptr, "the result screen is open");
  // A label the screen doesn't have reads as "none", so the check fails with a readable message
  // instead of following a null reference.
  auto text = [](const Ref<UiText>& label) { return label ? label->Text() : std::string("none"); };
  // The best time is passed through the same localization the game uses, so the expected text
  // follows the current language; the other figures are compared as plain text.
  const std::pair<const Ref<UiText>*, std::string> figures[] = {
      {&result->racesText, "14/15"},
      {&result->bestTimeText, LocalizationExtensions::ToLocalizedSec("11.482")},
      {&result->rankText, "4"},
      {&result->fundsCount, "18500"},
      {&result->blueprintsCount, "6"},
      {&result->wildCardsCount, "3"},
      {&result->couponsCount, "2"},
      {&result->specialRewardsCount, "1"}};
  for (const auto& [label, expected] : figures)
    Check(text(*label) == expected, "the result shows " + expected + ", not " + text(*label));
  for (const Ref<SceneObject>* icon :
       {&result->fundsIcon, &result->blueprintsIcon, &result->wildCardsIcon, &result->couponsIcon,
        &result->specialRewardsIcon})
    Check(*icon && (*icon)->ActiveSelf(), "each award the event paid shows its icon");
  // A detour to the standings must come back to the result. Continue, pressed after it, leads to
  // the prize popup and from there to the lobby.
  co_await Press("Footer/Button-Leaderboard");
  co_await WaitScreenAppeared<LeaderboardIntroScreen>();
  co_await Seconds{1};
  co_await PressBack();
  co_await WaitScreenAppeared<EventCarIntroResultScreen>();
  co_await Press("Footer/Button-Continue");
  co_await WaitScreenAppeared<SuperBoxController>();
  co_await Seconds{1};
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();

  // The next visit shows neither the result nor the prize again.
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  // Absence can't be waited for, so two seconds are given in which a late screen could still open.
  co_await Seconds{2};
  if (uiManager->DoesScreenExist<EventCarIntroResultScreen>() ||
      uiManager->DoesScreenExist<SuperBoxController>())
    Fail("the ended event was shown a second time");
}

Routine UITestCarIntro::OlderBriefingRacesFromTheSeasonScreen() {
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  uiManager->Open<EventCarIntroSeasonScreenV2>();
  co_await WaitScreenAppeared<EventCarIntroSeasonScreenV2>();
  // The button is awaited separately, since the screen can be up before its footer is.
  co_await WaitFor(New<ObjectAppeared>("Footer/Button-Race"));
  co_await Seconds{1};
  co_await Press("Footer/Button-Race");
  co_await WaitScreenAppeared<EventCarIntroSeasonScreen>();
  // The season screen has to replace the older briefing; finding both would mean that one was
  // stacked on the other.
  if (uiManager->DoesScreenExist<EventCarIntroSeasonScreenV2>())
    Fail("the older briefing stayed open under the season screen");
}

Routine UITestCarIntro::TheBriefingPresentsANewCarOnce() {
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  auto settings = DependencyInjector::Resolve<Settings>();
  // The server introduces a catalogue car the player does not own, from a minute ago.
  Ptr<Cars::Car> car;
  // Any car the player does not own will do, so the search ends at the first.
  for (const Ptr<Cars::Car>& c : settings->Cars()->All())
    if (c && !settings->Profile()->PlayerCars->HasStockCar(c->Id())) {
      car = c;
      break;
    }
  if (!car) {
    // A catalogue of the player's cars alone gets one more, as a new catalogue would bring it.
    Ptr<Cars::Car> owned = settings->Cars()->All().front();
    // A copy is changed, because writing the new id into the owned car's own record would alter
    // the player's car.
    Ptr<wire::Car> record = wire::Clone(owned->Thrift());
    // The copy differs from the owned car in its id: an owned car with id 12 gives a new one with
    // id 1012.
    record->SetId(owned->Id() + 1000);
    car = New<Cars::Car>(record);
    settings->Cars()->AddCar(car);
  }
  auto notification = New<wire::ServerNotification>();
  notification->SetId(wire::Bytes{0x45});
  notification->SetType(wire::ServerNotificationType::CAR_INTRO_POPUP);
  auto parameter = New<wire::Variant>();
  // The popup learns its car from the notification's first parameter, an integer holding the
  // catalogue id.
  parameter->SetValue_i32(car->Id());
  auto parameters = New<List<Ptr<wire::Variant>>>();
  parameters->Add(parameter);
  notification->SetParameters(parameters);
  // A start 60 seconds in the past, by the server's clock, makes the introduction already running
  // when the briefing opens.
  notification->SetStartTime(static_cast<int32_t>(settings->CurrentServerTimestamp() - 60));
  auto list = New<List<Ptr<wire::ServerNotification>>>();
  list->Add(notification);
  auto served = New<wire::NotificationConfig>();
  served->SetServerNotifications(list);
  // The notification must be in the config before the briefing opens, since opening it is what
  // brings up the popup.
  settings->Config()->GetThriftData()->SetNotification(served);

  uiManager->Open<EventCarIntroSeasonScreenV2>();
  co_await WaitScreenAppeared<CarIntroductionPopupController>();
  auto* popup = uiManager->GetScreen<CarIntroductionPopupController>();
  // Both sides point to a car object, so this asks for the very car of the catalogue and not for
  // one that merely looks the same.
  Check(popup && popup->Car() == car, "the popup presents the introduced car");
  co_await WaitFor(New<ObjectAppeared>("Panel/Buttons/Button-Dealer"));
  if (FindActiveObject("Panel/Buttons/Button-Event"))
    Fail("a player without the car is offered the way back to the event");
  co_await Seconds{1};
  co_await Press("Panel/Buttons/Button-Close");
  // Closing the popup must uncover the briefing that opened it, not leave the player in the lobby.
  co_await WaitScreenDisappeared<CarIntroductionPopupController>();
  co_await WaitScreenAppeared<EventCarIntroSeasonScreenV2>();

  // The briefing shown again does not present the same car twice.
  uiManager->GetScreen<EventCarIntroSeasonScreenV2>()->CloseScreen();
  co_await WaitScreenDisappeared<EventCarIntroSeasonScreenV2>();
  // The notification is still in the config at this point, so the popup stays away just because
  // the introduction was already presented.
  uiManager->Open<EventCarIntroSeasonScreenV2>();
  co_await WaitScreenAppeared<EventCarIntroSeasonScreenV2>();
  co_await Seconds{1};
  if (uiManager->DoesScreenExist<CarIntroductionPopupController>())
    Fail("the same introduction was presented a second time");
}
