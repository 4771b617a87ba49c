/*
 * Custom paint is bought through the real customization screens with and without a coupon, and a
 * coupon is shown as a stage reward. Init fixes the prices that the expected sums rest on and
 * swaps in an event manager that builds its events locally. Cart is the common path of the four
 * purchase scenarios: it sets the wallet, has DoCustomPaint paint what the car offers, and derives
 * its totals from the number of parts painted. The roadmap scenario uses the swapped manager to
 * load a car introduction with coupon awards.
 */
#include "automation/scenarios/ui_test_coupons.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "net/requests/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "offline/races/offline_race_builders.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "ui/screens/scene_name.h"
#include "wire/Car.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ChallengeEventSyncRequest.h"
#include "wire/ChallengeEventSyncResponse.h"
#include "wire/Coupon.h"
#include "wire/Customizations.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/network_common_constants.h"

class EventCarIntroSeasonScreen;
class LobbyScreen;
class VMCustomPaint;
class VMCustomizationCart;
class VMCustomizationMain;

REFLECT(UITestCoupons, UITestWithRaces);
UI_TEST_FIXTURE(UITestCoupons)
UI_SET_UP(UITestCoupons, Init)
UI_TESTS(UITestCoupons, CheckCustomizationCartWithoutCoupons, CheckCustomizationCartWithCoupons,
         BuyCustomizationsWithoutCoupons, BuyCustomizationsWithCoupons,
         CouponShownAsStageRewardInCarIntroRoadmap)

namespace {

constexpr const char* kTotalPrice = "Buttons/Button-Buy/Content/02-Label-TotalPrice";
constexpr const char* kCouponsLeft = "Buttons/Button-UseCoupon/Content/Label-LeftCouponsCount";
constexpr const char* kUseCoupon = "Buttons/Button-UseCoupon";
constexpr const char* kBuy = "Buttons/Button-Buy";
constexpr const char* kDiscard = "Buttons/Button-Discard";
constexpr const char* kDiscountInfo = "UI/DiscountInfo";
constexpr const char* kDiscount = "UI/DiscountInfo/Amount/DiscountAmount/02-Label-TotalDiscount";
// The car introduction's stage reward: the panel and the one item it shows, placed under the
// items' row beside the caption.
constexpr const char* kStageReward = "Content/Available/Stage";
constexpr const char* kStageRewardItem = "Content/Available/Stage/Items/Item";

// The value goes to all three colour bars alike, so each part ends up with a setting different
// from its neighbours'.
struct PartButton {
  const char* name;
  float value;
};
// The custom paint's part groups and the value each gives the colour bars.
constexpr PartButton kParts[] = {{"Button-01-All", 0.0f},        {"Button-02-Doors", 0.1f},
                                 {"Button-03-Hood", 0.2f},       {"Button-04-FrontBumper", 0.3f},
                                 {"Button-05-RearBumper", 0.4f}, {"Button-06-Spoiler", 0.5f},
                                 {"Button-07-Trunk", 0.6f},      {"Button-08-Mirrors", 0.7f}};

// Null covers both an object that is not active and one without a slider, so a caller may treat
// the bar as optional.
UiSlider* SliderAt(const char* path) {
  SceneObject* object = FindActiveObject(path);
  return object ? object->GetComponent<UiSlider>() : nullptr;
}

}  // namespace

Routine UITestCoupons::Init() {
  // Replaced before any scenario loads events, so that the car introduction comes from the mock's
  // LoadEvents.
  DependencyInjector::ReplaceComponent<GameEventManager>(New<MockGameEventManager>());
  settings = Cast<OfflineSettings>(DependencyInjector::Resolve<Settings>());
  Check(settings != nullptr, "the offline settings");
  auto coupon = New<wire::Price>();
  // The coupon's worth in gold. Cart expects the same 25 as the discount, so the two numbers have
  // to change together.
  coupon->SetPremiumAmount(25);
  settings->AddPrice(
      wire::network_commonConstants::COUPON_PRICELIST()->Get(wire::Coupon::CUSTOMIZATION, 0),
      coupon);
  // Every custom paint of the current car costs 10 gold: the change is made on the stored
  // entries, since the look-ups hand out copies.
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  const Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  const auto& customizations = stock ? stock->Thrift()->Customizations() : nullptr;
  const auto& map = customizations ? customizations->CustomPaintPriceMap() : nullptr;
  // A missing profile, car, stock car or customization all end up as a null map, so this one check
  // covers the whole chain.
  Check(map != nullptr, "the current car prices its custom paints");
  for (const auto& [part, byFinish] : *map) {
    if (!byFinish) continue;
    for (const auto& [finish, id] : *byFinish) {
      // The finish maps to a price id, not to a price. An id that several finishes share is simply
      // set to 10 again.
      Ptr<wire::Price> price = settings->StoredCarEntityPrice(id);
      Check(price != nullptr, "a car-entity price is listed under the custom paint's id");
      price->SetPremiumAmount(10);
    }
  }
  co_return;
}

Routine UITestCoupons::AssertLabel(std::string path, std::string text) {
  co_await WaitFor(New<LabelTextAppeared>(std::move(path), std::move(text)));
}

// The three bars are set in separate frames and looked up again each time, so the picker can react
// in between. Hue and saturation are skipped where the picker does not show them, but brightness
// must exist, because its event is what commits the colour.
Routine UITestCoupons::SetColorPickerSliders(float value) {
  co_await NextFrame{};
  if (UiSlider* hue = SliderAt(CustomizationColorPickerBarHue)) hue->SetValue(value);
  co_await NextFrame{};
  if (UiSlider* saturation = SliderAt(CustomizationColorPickerBarSaturation))
    saturation->SetValue(value);
  co_await NextFrame{};
  UiSlider* brightness = SliderAt(CustomizationColorPickerBarBrightness);
  Check(brightness != nullptr, "the colour picker's brightness bar");
  brightness->SetValue(value);
  // The picker takes the colour as the player's once the bar reports a change by the user.
  brightness->changed_by_user.Fire(brightness->value);
  co_await NextFrame{};
}

Routine UITestCoupons::PaintDetail(std::string detailButtonName, float value) {
  co_await Press("DetailsPanel/Grid/" + detailButtonName);
  co_await WaitScreenAppeared<VMCustomPaint>();
  co_await SetColorPickerSliders(value);
}

Routine UITestCoupons::OpenCustomPaint() {
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
}

// Starts and ends on the main customization screen. It leaves the number of painted parts in
// paintedParts_, from which Cart works out each sum it expects.
Routine UITestCoupons::DoCustomPaint() {
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await OpenCustomPaint();
  // Reset on each run, since the count is kept in the fixture.
  paintedParts_ = 0;
  for (const PartButton& part : kParts) {
    if (std::string(part.name) == "Button-08-Mirrors") {
      // The last part groups lie past the panel's edge until it scrolls.
      if (SceneObject* panel = FindActiveObject("DetailsPanel"))
        if (auto* scroll = panel->GetComponent<UiScrollRect>()) scroll->MoveRelative({-300, 0});
    }
    // A generated car paints only the groups its body has as parts of their own; the screen
    // offers no button for the others.
    if (!FindActiveObject(std::string("DetailsPanel/Grid/") + part.name)) continue;
    co_await PaintDetail(part.name, part.value);
    // Counted only after the paint went through, so parts without a button do not enter the
    // expected price.
    ++paintedParts_;
  }
  co_await PressBack();
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

// A worked case: eight painted parts cost 80 gold and 8 cash. With 10 coupons and one used, the
// gold falls to 55 and the label from "x10" to "x9"; after buying, 9992 cash, 945 gold and 9
// coupons remain. Without `buy` the cart is discarded and the wallet is not checked.
Routine UITestCoupons::Cart(int32_t coupons, bool useCoupon, bool buy) {
  if (const Ptr<::Profile>& profile = settings->Profile()) {
    profile->SetCustomizationCouponsCount(coupons);
    // The wallet is set to round sums only for a purchase, as the checks after it subtract from
    // exactly these amounts.
    if (buy) {
      profile->SetFunds(10000);
      profile->SetPremiumFunds(1000);
    }
  }
  co_await LoadScene(SceneName::Customization);
  co_await DoCustomPaint();
  // The count has to be known before the total is computed, and fewer than two parts would hardly
  // test that the cart adds up.
  Check(paintedParts_ >= 2, "the car offers the whole car and at least one part to paint");
  // Each custom paint costs 10 gold; the total shows the gold alone.
  const int32_t total = 10 * paintedParts_;
  co_await Press(TopPanelButtonCustom);
  co_await WaitScreenAppeared<VMCustomizationCart>();
  co_await AssertLabel(kTotalPrice, std::to_string(total));
  // With no coupons the count is expected to be blank, not "x0".
  co_await AssertLabel(kCouponsLeft, coupons == 0 ? "" : "x" + std::to_string(coupons));
  if (coupons > 0) co_await WaitFor(New<ObjectAppeared>(kUseCoupon));
  co_await WaitFor(New<ObjectAppeared>(kBuy));
  co_await WaitFor(New<ObjectAppeared>(kDiscard));
  if (useCoupon) {
    co_await Press(kUseCoupon);
    co_await WaitFor(New<ObjectAppeared>(kDiscountInfo));
    co_await AssertLabel(kDiscount, "25");
    // The coupon takes its worth off the gold, never below nothing; a cart left with no gold
    // to pay shows its cash instead.
    const int32_t left = std::max(0, total - 25);
    // With two parts the gold is 20, so a coupon of 25 leaves 0 and the total is not compared,
    // because it then shows another currency.
    if (left > 0) co_await AssertLabel(kTotalPrice, std::to_string(left));
    co_await AssertLabel(kCouponsLeft, "x" + std::to_string(coupons - 1));
  }
  if (buy) {
    co_await Press(kBuy);
    co_await WaitScreenAppeared<LobbyScreen>();
    // Each paint action costs 1 cash and 10 gold; a used coupon takes 25 off the gold and is
    // spent.
    const Ptr<::Profile>& profile = settings->Profile();
    // This repeats the label's rule for the wallet: the part of the coupon beyond the price is
    // lost and not paid back.
    const int32_t gold = useCoupon ? std::max(0, total - 25) : total;
    // The lobby has appeared by now, so the purchase is through when the balances are read.
    Check(profile->Funds() == 10000 - paintedParts_,
          "the purchase took " + std::to_string(paintedParts_) +
              " cash: " + std::to_string(profile->Funds()) + " left of 10000");
    Check(profile->PremiumFunds() == 1000 - gold,
          "the purchase took " + std::to_string(gold) +
              " gold: " + std::to_string(profile->PremiumFunds()) + " left of 1000");
    // Exactly one coupon goes, however many parts were painted; a purchase that used none must
    // leave the count alone.
    Check(profile->CustomizationCouponsCount() == (useCoupon ? coupons - 1 : coupons),
          "the purchase spent the coupons it used: " +
              std::to_string(profile->CustomizationCouponsCount()) + " left");
  } else {
    co_await Press(kDiscard);
    co_await WaitScreenAppeared<VMCustomizationMain>();
  }
}

Routine UITestCoupons::CheckCustomizationCartWithoutCoupons() {
  co_await Cart(0, false, false);
}

Routine UITestCoupons::CheckCustomizationCartWithCoupons() {
  co_await Cart(10, true, false);
}

Routine UITestCoupons::BuyCustomizationsWithoutCoupons() {
  co_await Cart(0, false, true);
}

Routine UITestCoupons::BuyCustomizationsWithCoupons() {
  co_await Cart(10, true, true);
}

// Builds a sync answer locally and passes it through the ordinary response handler, so the car
// receives its events the same way as from the network. It throws when there is no current car or
// no car introduction, since nothing useful could be tested then.
void UITestCoupons::MockGameEventManager::LoadEvents(Callback<> callback) {
  Ptr<::PlayerCar> car = settings && settings->Profile() && settings->Profile()->PlayerCars
                             ? settings->Profile()->PlayerCars->CurrentCar()
                             : nullptr;
  if (!car) throw std::runtime_error("the events load without a current car");
  auto details = New<wire::ChallengeEventSyncDetails>();
  // One above the version the car holds, so the details read as newer than what it has.
  details->SetVersion(car->ChallengeEventSyncVersion() + 1);
  details->SetAllEvents(DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateThriftEvents());
  Ptr<wire::Event> event;
  // The first car introduction is taken, and entries that are null are passed over.
  for (const Ptr<wire::Event>& e : *details->AllEvents()) {
    if (e && e->Type() == wire::EventType::CAR_INTRODUCTION) {
      event = e;
      break;
    }
  }
  if (!event) throw std::runtime_error("the offline events hold no car introduction");
  // Races count from 0, so a count of 50 makes 49 the last one, which is also the final entry of
  // the stages below.
  event->SetRace(0);
  event->SetRaceCount(50);
  event->SetParticipationCost(nullptr);
  auto info = New<wire::CarIntroEventInfo>();
  info->SetCurrentEventStage(0);
  info->SetParticipiantsCount(42);
  info->SetPlayersFinishedStageCount(3);
  info->SetRank(33);
  event->SetCarIntroInfo(info);
  // The awards are nested: race number, then kind of coupon, then amount. Race 14, for example,
  // maps to three customization coupons.
  auto coupons = New<Map<int32_t, Ptr<Map<int32_t, int32_t>>>>();
  auto stages = New<List<int32_t>>();
  // The same numbers fill the award map and the stage list, so each stage has its coupons. With
  // stage 0 current, the panel shows the entry of race 14.
  for (int32_t race : {14, 29, 48, 49}) {
    auto kinds = New<Map<int32_t, int32_t>>();
    kinds->Set(static_cast<int32_t>(wire::Coupon::CUSTOMIZATION), 3);
    coupons->Set(race, kinds);
    stages->Add(race);
  }
  event->SetCouponAwards(coupons);
  // An hour ahead, so no resync falls due while the scenario runs.
  event->SetResyncEventTimestamp(static_cast<int32_t>(LocalTimestampNow() + 3600));
  event->SetEventStagesNumbers(stages);
  // Applied as the server's answer would be.
  auto request = New<wire::ChallengeEventSyncRequest>();
  request->SetPlayerCarId(car->Id());
  auto response = New<wire::ChallengeEventSyncResponse>();
  response->SetSyncDetails(details);
  responseHandler->Handle(request, response, {});
  // Fired after the answer has been handled, so whoever waits for the load finds the new events on
  // the car.
  callback.Fire();
}

Routine UITestCoupons::CouponShownAsStageRewardInCarIntroRoadmap() {
  const Ptr<::Profile>& profile = settings->Profile();
  Check(profile && profile->PlayerCars && profile->CrossSessionData, "the offline player");
  profile->SetFunds(10000);
  profile->SetPremiumFunds(1000);
  // The player starts without coupons, so the 3 expected at the end is the reward's amount and not
  // the player's stock.
  profile->SetCustomizationCouponsCount(0);
  // The help is marked as seen in advance, so it does not come up over the screens this scenario
  // presses through.
  profile->CrossSessionData->SetCarIntroFirstWildCardHelpShown(true);
  profile->CrossSessionData->SetLastPlayedEventType(
      static_cast<int32_t>(wire::EventType::CAR_INTRODUCTION));
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  Check(car != nullptr, "the offline player has a current car");
  // The event may not be on the car yet; then no distance is set and the load below brings the
  // event in.
  if (Ptr<GameEvent> event = car->FindEventByType(wire::EventType::CAR_INTRODUCTION))
    event->ManualDistance = wire::Distance::DISTANCE_1_8;
  // The events must be loaded before the lobby opens, because the tile pressed there belongs to
  // the car introduction.
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  // The car introduction lives on More events.
  co_await Press("NavigationButtons/Button-5");
  co_await Press("EventTile-" + std::string(wire::EnumName(wire::EventType::CAR_INTRODUCTION)));
  // The home page's tile opens the event's season screen, whose stage panel shows the reward of
  // the stage being raced: with stage 0 running, the coupons of race 14.
  co_await WaitScreenAppeared<EventCarIntroSeasonScreen>();
  co_await WaitFor(New<ObjectAppeared>(kStageReward));
  co_await WaitFor(New<ObjectAppeared>(kStageRewardItem));
  // The 3 is the amount that the mock's LoadEvents awards for each stage, so the two must stay
  // equal.
  co_await AssertLabel(std::string(kStageRewardItem) + "/Count", "3");
}
