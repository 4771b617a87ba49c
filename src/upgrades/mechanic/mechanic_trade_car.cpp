/*
 * Fills a row with the player's cars, keeps track of the one whose toggle is on, and carries it
 * from a quoted reward to a finished trade. Init builds the tiles, whose toggles lead through
 * OnToggle to ShowReward. That method draws from the answers cached by car id, or asks the server
 * and runs again once the answer is stored. A confirmed click goes through Trade to OnTraded,
 * which compares the balances noted before the request with those after it. OnStateOver tells the
 * owner that the state has ended.
 */
#include "upgrades/mechanic/mechanic_trade_car.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cars/garage/car_select_tile.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "net/error_handler.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "rewards/vip/vip_manager.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/CrewMechanicCarDisassembleResponse.h"
#include "wire/CrewMechanicQueryCarDisassembleResponse.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/codec.h"

// snapList may be left unset in the template, which is why Init tests it before use.
REFLECT(MechanicScreenTradeCar, Component, FIELD(tilePrefab), OPTIONAL(snapList), FIELD(tilesRoot),
        FIELD(carNameRoot), FIELD(boldText), FIELD(lightText), FIELD(rewardRoot),
        FIELD(tradeButton), METHOD(OnTradeCarClick));

void MechanicScreenTradeCar::Init(MechanicScreenStatusBar* statusBar) {
  if (statusBar)
    statusBar->Refresh(
        {Localize("btnLabelMechanic"), Localize("labelCrewMechanicStatusBarSelectCar")});
  // Quotes last for one visit: a car chosen after Init is asked about afresh.
  cachedQueries_.clear();
  const Ptr<::Profile>& profile = settings->Profile();
  std::vector<Ptr<PlayerCar>> cars;
  if (profile && profile->PlayerCars) cars = profile->PlayerCars->Items();
  // Oldest first; cars made at the same time keep their order.
  std::vector<size_t> order(cars.size());
  // Indexes are sorted instead of the cars, so that the original position can break ties, which
  // std::sort alone does not promise. Creation times 50, 20, 20 give the order 1, 2, 0.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&cars](size_t a, size_t b) {
    const int32_t ta = cars[a]->Thrift()->TimeCreated(), tb = cars[b]->Thrift()->TimeCreated();
    return ta != tb ? ta < tb : a < b;
  });
  std::vector<Ptr<PlayerCar>> sorted;
  for (size_t i : order) sorted.push_back(cars[i]);
  cars = std::move(sorted);
  // 0 means that the racer has no car out, and then no car is held back from the row.
  const int64_t racerCar = crewManager->CrewRacerActiveCarId();
  UiToggleGroup* group = tilesRoot ? tilesRoot->GetComponent<UiToggleGroup>() : nullptr;
  for (const Ptr<PlayerCar>& car : cars) {
    if (!car || (racerCar != 0 && car->Id() == racerCar)) continue;
    Ptr<SceneObject> made = DependencyInjector::Resolve<UIAssetManager>()->InstantiatePrefab(
        tilePrefab, tilesRoot.get());
    CarTile* tile = made ? made->GetComponent<CarTile>() : nullptr;
    if (!tile) continue;
    made->SetName("Element-CarTile-" + std::to_string(car->Id()));
    tile->Init(car);
    tile->DisableStatusMarks();
    if (UiToggle* t = tile->Toggle()) {
      // The trade stands far to the right below the row: Down from any car goes to it.
      t->nav_down = tradeButton->GameObject();
      t->group = group;
      if (group) group->Register(t);
      // The handler keeps its own reference to the car, since the local vector is gone by the time
      // a tile is pressed.
      t->changed += {this, [this, car](bool on) { OnToggle(car, on); }};
    }
  }
  if (SnapList* list = snapList.get()) {
    list->Align(false);
    list->SnapToMinBound(0, SnapList::SelectType::SnapImmediate);
  }
  // Nothing can be traded until a tile is switched on; OnToggle then enables the button and gives
  // it a way back up.
  tradeButton->SetInteractable(false);
  tradeButton->nav_up = nullptr;
  ShowReward();
}

void MechanicScreenTradeCar::RingFirstCar() {
  if (!tilesRoot) return;
  std::vector<UiSelectable*> toggles;
  for (const Ptr<SceneObject>& child : tilesRoot->Children())
    if (CarTile* tile = child ? child->GetComponent<CarTile>() : nullptr)
      if (UiToggle* t = tile->Toggle()) toggles.push_back(t);
  MechanicScreenControlPanel::SelectFirst(uiManager.ptr().get(), toggles, false);
}

// Moving the choice raises an off event for the old tile as well as an on event for the new one.
// Off events are ignored, so whichever comes last, the new car stays selected.
void MechanicScreenTradeCar::OnToggle(const Ptr<PlayerCar>& car, bool on) {
  if (!on) return;
  selectedCar_ = car;
  // Up from the trade comes back to the car it would trade.
  for (const Ptr<SceneObject>& child : tilesRoot->Children())
    if (CarTile* tile = child ? child->GetComponent<CarTile>() : nullptr)
      if (UiToggle* t = tile->Toggle(); t && t->IsOn()) tradeButton->nav_up = t->GameObject();
  const Ptr<::Profile>& profile = settings->Profile();
  const int32_t count = profile && profile->PlayerCars ? profile->PlayerCars->Count() : 0;
  // A player's only car can be chosen and its reward seen, but the button stays off for it.
  tradeButton->SetInteractable(count > 1);
  ShowReward();
}

void MechanicScreenTradeCar::ShowCarName() {
  carNameRoot->SetActive(selectedCar_ != nullptr);
  std::string bold, light;
  if (selectedCar_) {
    if (Ptr<Cars::Car> stock = selectedCar_->StockCar()) {
      bold = Localize("brand_" + std::to_string(stock->BrandId()));
      light = stock->ShortModelName();
    }
    if (!selectedCar_->Name().empty()) light += " \"" + selectedCar_->Name() + "\"";
  }
  // Both texts are set even when empty, so the name of an earlier car does not linger.
  boldText->SetText(bold);
  lightText->SetText(light);
}

// Redraws everything that depends on the selected car. The old reward and its funds go first, so
// while an answer is awaited the reward is empty and ShownFunds gives 0.
void MechanicScreenTradeCar::ShowReward() {
  TransformExtensions::DestroyEachChild(rewardRoot.get());
  shownFunds_ = 0;
  ShowCarName();
  if (!selectedCar_) return;
  auto cached = cachedQueries_.find(selectedCar_->Id());
  if (cached != cachedQueries_.end()) {
    // The bonus goes onto a copy. The cached answer must keep the server's plain figure, or each
    // new showing would add the bonus again and the second confirmation would quote the wrong
    // funds.
    Ptr<wire::CrewMechanicQueryCarDisassembleResponse> shown = wire::Clone(*cached->second);
    const int32_t bonus = vipManager->GetCarDisassemblePercentageBonus();
    // Remembered so that the click can tell whether the player was promised a bonus that has since
    // run out.
    vipStatusActiveWhenQuery_ = bonus > 0 && vipManager->IsVipStatusActive();
    if (vipStatusActiveWhenQuery_) {
      // The bonus is rounded up: 1250 funds at 15 percent give 187.5, so 188 is added and 1438
      // shown.
      const float extra = static_cast<float>(bonus * shown->DisassembleFunds()) / 100.0f;
      shown->SetDisassembleFunds(shown->DisassembleFunds() +
                                 static_cast<int32_t>(std::ceil(extra)));
    }
    shownFunds_ = shown->DisassembleFunds();
    rewardsManager->SpawnRewards<MiniRewardController>(shown, rewardRoot.get(), true);
    return;
  }
  // The player may choose another car before the answer comes. It is therefore filed under the car
  // that was asked about, while the ShowReward that follows draws whichever car is selected by
  // then.
  const Ptr<PlayerCar> asked = selectedCar_;
  mechanicManager->QueryTradeCar(
      asked,
      {{this,
        [this, asked](const Ptr<wire::CrewMechanicQueryCarDisassembleResponse>& answer) {
          if (!GameObject()->ActiveInHierarchy() || !answer) return;
          // Stored before ShowReward runs again, which then finds it and draws it; the other way
          // round it would send the same query once more.
          cachedQueries_[asked->Id()] = answer;
          ShowReward();
        }}},
      {{this, [this](Failure failure) {
          // Network errors are not asked again from here; any other failure leads to a new query
          // while the state is on view.
          if (ErrorHandler::IsNetworkError(failure)) return false;
          // Asked again for the car chosen now, once this answer's call has returned.
          if (GameObject()->ActiveInHierarchy()) StartRoutine(AskAgain());
          return true;
        }}});
}

// The pause keeps a query that goes on failing from being repeated without a break. The selection
// is read after it, so a car chosen meanwhile is the one shown.
Routine MechanicScreenTradeCar::AskAgain() {
  co_await Seconds{1};
  ShowReward();
}

void MechanicScreenTradeCar::OnTradeCarClick() {
  if (!selectedCar_) return;
  uiManager->GetAlert()->Confirm(
      "labelCrewMechanicTradeCarConfrim", "labelYes",
      {{this,
        [this] {
          // Tested when the player confirms, not when the dialog opens, because the VIP status can
          // run out while it is up. The player is then asked again with the plain funds, 1250
          // instead of 1438 in the example above.
          if (vipStatusActiveWhenQuery_ && !vipManager->IsVipStatusActive() && selectedCar_) {
            auto cached = cachedQueries_.find(selectedCar_->Id());
            const int32_t funds =
                cached != cachedQueries_.end() ? cached->second->DisassembleFunds() : 0;
            uiManager->GetAlert()->Confirm(
                Format(Localize("labelTradeCarVipBonusEnded"), "~" + std::to_string(funds)),
                "labelYes", {{this, &MechanicScreenTradeCar::Trade}}, "labelNo",
                {{this,
                  [this] {
                    // Declining the lower offer leaves the active screen, whereas declining the
                    // first question changes nothing here.
                    if (ScreenController* screen = uiManager->ActiveScreen())
                      screen->OnBackPressed();
                  }}},
                false);
            return;
          }
          Trade();
        }}},
      "labelNo", {});
}

void MechanicScreenTradeCar::Trade() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !selectedCar_) return;
  // Taken as plain numbers before the request, since the profile's balances may have moved by the
  // time OnTraded needs the old ones.
  const int32_t funds = profile->Thrift()->Funds();
  const int32_t premium = profile->Thrift()->PremiumFunds();
  mechanicManager->TradeCar(
      selectedCar_,
      {{this,
        [this, funds, premium](const Ptr<wire::CrewMechanicCarDisassembleResponse>& response) {
          OnTraded(response, funds, premium);
        }}},
      {{this, [this](Failure failure) {
          // A network error leaves the state open with the car still selected; other failures end
          // it.
          if (!ErrorHandler::IsNetworkError(failure)) OnStateOver.Fire();
        }}});
}

void MechanicScreenTradeCar::OnTraded(const Ptr<wire::CrewMechanicCarDisassembleResponse>& response,
                                      int32_t funds, int32_t premium) {
  // The popup waits for this reload, and the balances are read only in its callback.
  gameEventManager->ForceReloadEventsForCurrentCar(
      {{this, [this, response, funds, premium] {
          // Subscribed before the popup opens, while the active screen is still the one beneath
          // it. That screen is shown again when the popup closes, and this ends the state.
          if (ScreenController* active = uiManager->ActiveScreen())
            active->OnShown += {this, [this] { OnStateOver.Fire(); }};
          PrizeExtention::RewardPrizes rewards = PrizeExtention::ToRewardPrizes(response);
          // The balance gains below are added to this list, so it has to exist even when the
          // answer holds no prizes.
          if (!rewards) rewards = New<List<Ptr<RewardPrize>>>();
          // Another device may have taken the session over during the reload: the profile is
          // gone then, and only the answer's own prizes can be shown.
          const Ptr<::Profile>& active = settings->Profile();
          if (const Ptr<wire::Profile> profile = active ? active->Thrift() : nullptr) {
            // Only a gain becomes a prize: 5000 before and 6438 after add one of 1438, while an
            // equal or lower balance adds none.
            if (profile->Funds() > funds) {
              auto prize = New<PrizeViewWrappers::PrizeFunds>();
              prize->Amount = profile->Funds() - funds;
              rewards->Add(New<RewardPrize>(prize, nullptr, false));
            }
            if (profile->PremiumFunds() > premium) {
              auto prize = New<PrizeViewWrappers::PrizePremiumFunds>();
              prize->Amount = profile->PremiumFunds() - premium;
              rewards->Add(New<RewardPrize>(prize, nullptr, false));
            }
          }
          // Without a popup there is no closing to wait for, so the state ends at once.
          if (auto* popup = uiManager->Open<MultiRewardPopupScreen>())
            popup->Init(Localize("labelCrewMechanicCarDissasembledRewardHead"),
                        Localize("labelCrewMechanicCarDissasembledRewardBody"), rewards, false);
          else
            OnStateOver.Fire();
        }}});
}

MechanicScreenTradeCar::TestSubjects MechanicScreenTradeCar::UITest() const {
  return {tradeButton.get(), tilesRoot.get()};
}
