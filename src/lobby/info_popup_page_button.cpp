/*
 * Turns the type string of a popup page's button into a label, an unlock test and an action. A
 * table row gives each known type its label key and gate, while the press compares the type again
 * in its own chain of branches, so a new type with its own action needs an entry in both. Init has
 * to run before the label is asked for or the button is pressed, as it may rewrite the type to
 * CLOSE. Most actions close the popup first and run their step from the closing callback; the car
 * dealer and customization load a scene directly.
 */
#include "lobby/info_popup_page_button.h"

#include <functional>

#include "cars/dealer/cars_filter.h"
#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierCode.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/network_common_constants.h"

namespace {

// What has to hold before a type's action is offered. The two engine gates also need the current
// car's engine not to be blown.
enum class Gate { None, Upgrade, UpgradeAndEngine, CustomizationAndEngine, Vip };

struct ButtonKind {
  const char* type;
  const char* label;
  Gate gate;
};

// In the order of the document's type values; an unknown type closes the popup.
constexpr ButtonKind kKinds[] = {
    {"CAR_DEALER", "buttonLabelCarDealer", Gate::Upgrade},
    {"LOBBY_HOME", "labelLobbyButtonHome", Gate::None},
    {"LOBBY_PREMIUM", "labelLobbyButtonOffers", Gate::None},
    {"LOBBY_GARAGE", "buttonLabelGarage", Gate::None},
    {"LOBBY_MULTIPLAYER", "labelLobbyButtonLiveRace", Gate::None},
    {"LOBBY_CAREER", "labelLobbyButtonEvents", Gate::None},
    {"CAR_CUSTOMIZE", "buttonLabelCustomize", Gate::CustomizationAndEngine},
    {"CLOSE", "closeBtn", Gate::None},
    {"MARKET", "btnLabelMarket", Gate::Upgrade},
    {"STORAGE", "labelTabStorage", Gate::Upgrade},
    {"UPGRADES", "labelBoxNameBasicCardsTitle", Gate::UpgradeAndEngine},
    {"PREMIUM_STORE_GOLD", "labelPremiumStoreGold", Gate::None},
    {"PREMIUM_STORE_CREDITS", "labelPremiumStoreCredits", Gate::None},
    {"PREMIUM_STORE_CRATES", "labelPremiumStoreCrates", Gate::None},
    {"PREMIUM_STORE_LUX", "labelPremiumStoreLux", Gate::None},
    {"PREMIUM_STORE_SUBSCR", "labelPremiumStoreSubscription", Gate::None},
    {"PREMIUM_STORE_UNLOCK", "labelPremiumStoreUnlock", Gate::None},
    {"PREMIUM_STORE_VIP", "labelPremiumStoreVip", Gate::Vip},
};

// A linear scan by exact, case-sensitive match. The result points into the constant table, so it
// stays valid; null means an unknown type, which the callers treat as an ungated close button.
const ButtonKind* KindOf(const std::string& type) {
  for (const ButtonKind& k : kKinds)
    if (type == k.type) return &k;
  return nullptr;
}

// Asks Has before Resolve, so a missing service gives null here. The pointer carries no ownership:
// use it at once and don't store it.
Settings* ActiveSettings() {
  return DependencyInjector::Has<Settings>() ? DependencyInjector::Resolve<Settings>().get()
                                             : nullptr;
}

// Without settings or a profile the content counts as locked, so a gated button falls back to
// closing.
bool Unlocked(wire::UnlockableContent content) {
  Settings* s = ActiveSettings();
  return s && s->Profile() && Locks(s->Profile()->Thrift()->UnlockedContent()).IsUnlocked(content);
}

Ptr<PlayerCar> CurrentCar() {
  Settings* s = ActiveSettings();
  return s && s->Profile() && s->Profile()->PlayerCars ? s->Profile()->PlayerCars->CurrentCar()
                                                       : nullptr;
}

// No current car reads as an engine that is not blown: a missing car does not by itself lock the
// button.
bool EngineBlown() {
  Ptr<PlayerCar> car = CurrentCar();
  return car && car->EngineBlown();
}

// Closes the popup, then runs the step once it has gone.
void CloseThen(std::function<void()> then) {
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  ScreenController* top = ui->ActiveScreen();
  // With no screen to close there would be no closing callback, so the step runs at once.
  if (!top) {
    if (then) then();
    return;
  }
  if (!then) {
    top->CloseScreen();
    return;
  }
  top->CloseScreen({{Keep{ui}, [then = std::move(then)] { then(); }}});
}

void ShowLobbyPage(LobbyPageType page) {
  // The manager and the lobby are looked up when the step runs, after the closing; without a lobby
  // screen the page change is skipped.
  CloseThen([page] {
    Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
    if (LobbyScreen* lobby = ui->GetScreen<LobbyScreen>()) lobby->GoToPageByType(page);
  });
}

void OpenAfterClosing(const char* screen) {
  // Only the pointer is captured, so the name must outlive the closing, as a string literal does.
  CloseThen([screen] { LobbyTile::OpenScreenByName(screen); });
}

}  // namespace

bool InfoPopupConfigurationPageButton::CheckCustomButtonActionIsUnlocked() const {
  const ButtonKind* kind = KindOf(ButtonType);
  // An unknown type is ungated. Example: UPGRADES with the upgrade content unlocked but the engine
  // blown gives false, and Init then makes it a close button.
  switch (kind ? kind->gate : Gate::None) {
    case Gate::None:
      return true;
    case Gate::Upgrade:
      return Unlocked(wire::UnlockableContent::UPGRADE);
    case Gate::UpgradeAndEngine:
      return Unlocked(wire::UnlockableContent::UPGRADE) && !EngineBlown();
    case Gate::CustomizationAndEngine:
      return Unlocked(wire::UnlockableContent::CUSTOMIZATION) && !EngineBlown();
    case Gate::Vip:
      return DependencyInjector::Resolve<VipManager>()->IsVipConfigActive();
  }
  return true;
}

void InfoPopupConfigurationPageButton::Init() {
  if (!CheckCustomButtonActionIsUnlocked()) SetCustomButtonToCloseButton();
}

void InfoPopupConfigurationPageButton::SetCustomButtonToCloseButton() {
  // An empty name stands for the default label, so clearing it makes the label follow the new type
  // instead of keeping the text for the old target.
  ButtonName.clear();
  ButtonType = "CLOSE";
}

std::string InfoPopupConfigurationPageButton::GetDefaultButtonName() const {
  const ButtonKind* kind = KindOf(ButtonType);
  return Localize(kind ? kind->label : "closeBtn");
}

void InfoPopupConfigurationPageButton::OnClick() const {
  const std::string& t = ButtonType;
  if (t == "CAR_DEALER") {
    Ptr<CarsFilter> filter = DependencyInjector::Resolve<CarsFilter>();
    // Comes before the setters, so that nothing left in the filter from earlier use mixes with
    // this button's lists.
    filter->Reset();
    filter->SetModelIdsFilter(CarIds);
    filter->SetBrandsFilter(CarBrands);
    filter->SetTuningAteliersFilter(TuningAteliers);
    std::vector<ClassTier> pairs;
    const auto& table = wire::network_commonConstants::CAR_CLASS_TIER();
    for (const std::string& name : CarClassTierCodes) {
      // A name that is no known code, a missing table or a code without an entry adds nothing:
      // three names with one unknown give at most two pairs.
      wire::CarClassTierCode code{};
      const Ptr<wire::CarClassTier>* pair =
          wire::EnumFromName(name, code) && table ? table->Find(code) : nullptr;
      if (pair && *pair) pairs.push_back({(*pair)->CarClass(), (*pair)->Tier()});
    }
    filter->SetClassTiersFilter(pairs);
    DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Shop);
  } else if (t == "LOBBY_HOME") {
    ShowLobbyPage(LobbyPageType::Home);
  } else if (t == "LOBBY_PREMIUM") {
    ShowLobbyPage(LobbyPageType::Store);
  } else if (t == "LOBBY_GARAGE") {
    ShowLobbyPage(LobbyPageType::Garage);
  } else if (t == "LOBBY_MULTIPLAYER") {
    ShowLobbyPage(LobbyPageType::Seasons);
  } else if (t == "LOBBY_CAREER") {
    ShowLobbyPage(LobbyPageType::Career);
  } else if (t == "CAR_CUSTOMIZE") {
    Settings* s = ActiveSettings();
    bool atelier = s && s->Profile() && s->Profile()->PlayerCars &&
                   s->Profile()->PlayerCars->IsTuningAtelierCarSelected();
    // The unlock gate does not look at this, so it is tested on the press: for a tuning atelier
    // car the button just closes the popup.
    if (atelier) {
      CloseThen({});
      return;
    }
    DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Customization);
  } else if (t == "MARKET") {
    CloseThen([] { VMInventory::Open(VMInventory::MarketTab::Market); });
  } else if (t == "STORAGE") {
    CloseThen([] { VMInventory::Open(VMInventory::MarketTab::Storage); });
  } else if (t == "UPGRADES") {
    CloseThen([] { UpgradeCategoriesScreen::LoadInGarage(); });
  } else if (t == "PREMIUM_STORE_GOLD" || t == "PREMIUM_STORE_CREDITS" ||
             t == "PREMIUM_STORE_CRATES" || t == "PREMIUM_STORE_LUX") {
    // The enclosing branch admits four types, so the last value stands for PREMIUM_STORE_LUX. The
    // step below captures this pointer to a literal rather than `t`, which refers to a member of
    // the button.
    const char* category = t == "PREMIUM_STORE_GOLD"      ? "Goldpack"
                           : t == "PREMIUM_STORE_CREDITS" ? "Cashpacks"
                           : t == "PREMIUM_STORE_CRATES"  ? "prizebox"
                                                          : "special";
    CloseThen([category] {
      if (auto* shop = DependencyInjector::Resolve<UIManager>()->Open<ShopScrollMainScreen>())
        shop->RequestOpenCategory(category);
    });
  } else if (t == "PREMIUM_STORE_SUBSCR") {
    CloseThen([] { GoldPassList::Open(*DependencyInjector::Resolve<UIManager>()); });
  } else if (t == "PREMIUM_STORE_UNLOCK") {
    // Without products the popup offers every licence product of the catalogue.
    OpenAfterClosing("SpecialTilePopupScreen");
  } else if (t == "PREMIUM_STORE_VIP") {
    CloseThen([] { DependencyInjector::Resolve<VipManager>()->ShowVipScreen({}); });
  } else {
    CloseThen({});
  }
}
