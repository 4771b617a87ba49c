/*
 * Turns an inventory item, a market lot or a chosen booster or consumable into what its detail
 * panel shows: visible and pressable buttons, prices, seller, counts and icons. The storage,
 * market, sale and blueprint selection panels are handed their subject through Apply. The booster
 * and consumable panels keep a choice of their own and redraw when they are enabled or a tile is
 * selected. Profile, prices and limits are read through the settings, and the panels write only to
 * their own fields and the interface. Visibility and texts are set first and the layouts marked
 * afterwards, so that rows are placed around what is really shown.
 */
#include "upgrades/inventory/inventory_info_panels.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/data/thrift_record_extensions.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "shop/market/market_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/CrewRacerWork.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/TuningAtelier.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBrand.h"
#include "wire/Upgrades.h"

REFLECT(InfoStorage, Component, FIELD(ButtonsLayout), FIELD(ButtonApplyGO),
        FIELD(ButtonCancelAuctionGO), FIELD(ButtonInstallGO), FIELD(ButtonSellGO),
        OPTIONAL(ButtonCancelAuctionPriceLabel), OPTIONAL(ButtonSellLayout),
        OPTIONAL(ButtonSellIconGO), OPTIONAL(ButtonFundsSellIconGO), OPTIONAL(ButtonSellPriceLabel),
        OPTIONAL(ButtonFundsSellPriceLabel), OPTIONAL(buttonClaimGO),
        METHOD(OnDisabledInstallPressed));
REFLECT(InfoMarket, Component, OPTIONAL(manufacturerLogosContainerTransform),
        FIELD(profileButtonGO), OPTIONAL(profileLockedGO), OPTIONAL(profileUnlockedGO),
        FIELD(sellerNameLabel), OPTIONAL(sellerNameLockedLabel), OPTIONAL(sellerLayout),
        FIELD(priceLabel), OPTIONAL(priceButtonLayout));
REFLECT(InfoSale, Component, FIELD(buttonCancelAuctionGO), OPTIONAL(buttonCancelAuctionPriceLabel),
        FIELD(buyoutPriceLabel), OPTIONAL(buyoutPriceLayout));
REFLECT(InfoBoosters, Component, FIELD(selectionRects), FIELD(countLabels), FIELD(boosterNameLabel),
        FIELD(boosterDescriptionLabel), FIELD(boosterIconSprite), METHOD(SelectPower),
        METHOD(SelectGrip), METHOD(SelectNitro), METHOD(SelectPerfectRT));
REFLECT(InfoConsumables, Component, FIELD(selectionRects), FIELD(countLabels), FIELD(nameLabels),
        FIELD(consumableNameLabel), FIELD(consumableIconSprite),
        FIELD(consumableSecondaryDescriptionLabel), METHOD(SelectEngine),
        METHOD(SelectTransmission), METHOD(SelectWeight), METHOD(SelectNitrous),
        METHOD(SelectTire));
REFLECT(InfoBlueprintSelection, Component, FIELD(buttonLabel), FIELD(iconSprite),
        FIELD(iconBGSprite), FIELD(iconBGColors));

namespace {

// Takes null, so optional template objects can be passed straight in. An object already in the
// wanted state is not switched again.
void Show(SceneObject* o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

// Takes null and skips a text that is already there, so Apply can be repeated without setting
// unchanged labels again.
void SetText(UiText* label, const std::string& text) {
  if (label && label->Text() != text) label->SetText(text);
}

// Null when the root, the path or the text component is missing. SetText accepts that, so a wrong
// path leaves its label alone and does not stop the rest.
UiText* TextAt(SceneObject* root, const std::string& path) {
  SceneObject* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<UiText>() : nullptr;
}

// The layouts below the object are placed again in this frame's layout pass.
void Relayout(SceneObject* o) {
  UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr;
  // The mark goes on the canvas and not on the one rect. An object without a rect or a canvas is
  // passed over.
  if (UiCanvas* canvas = rect ? rect->Canvas() : nullptr) canvas->MarkLayoutDirty();
}

Ptr<::Profile> ProfileOf(const Settings* settings) {
  return settings ? settings->Profile() : nullptr;
}

// A missing profile or record counts as locked.
bool IsUnlocked(const ::Profile* profile, wire::UnlockableContent content) {
  return profile && profile->Thrift() &&
         Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(content);
}

int32_t RecallPrice(const Settings* settings) {
  Ptr<wire::Price> price =
      settings ? settings->GetPrice(MarketManager::MARKET_RECALL_PRICE_ID) : nullptr;
  // An unknown price reads as 0. A negative one is passed on as it is, for AmountText to turn into
  // words.
  return price ? price->PremiumAmount() : 0;
}

// What "Not for sale" may take of a lot's price row: the row less the gold icon and the gap.
constexpr glm::vec2 kNotForSaleBox{270, 64};

// An amount the server sent below zero reads Not for sale, never with a minus sign.
std::string AmountText(int32_t amount) {
  // For example 250 gives "250", 0 gives "0" and -1 gives the text for not for sale.
  return amount < 0 ? PriceLabels::NotForSale() : std::to_string(amount);
}

}  // namespace

// --- storage --------------------------------------------------------------------------------

void InfoStorage::Awake() {
  // The button components are looked up once here. The methods below test them for null, so
  // without this step the buttons are still shown and hidden but never enabled or disabled.
  if (ButtonInstallGO) {
    buttonInstall = ButtonInstallGO->GetComponent<UiButton>();
    // The button takes no press while disabled; this hears every one, to say why.
    if (buttonInstall)
      UIExtensions::AlwaysListenClick(*buttonInstall,
                                      {{this, &InfoStorage::OnDisabledInstallPressed}});
  }
  if (ButtonSellGO) buttonSell = ButtonSellGO->GetComponent<UiButton>();
}

bool InfoStorage::InstallEnabled() const {
  // The button's own state is the only record of this, so there is no second flag to keep in step.
  return buttonInstall && buttonInstall->Interactable();
}

// The model may be null, in which case each of the four steps hides its button. The steps do not
// depend on one another.
void InfoStorage::Apply(InventoryItemModel* model) {
  ApplyApplyButton(model);
  ApplyCancelAuctionButton(model);
  ApplyInstallButton(model);
  ApplySellButton(model);
  // Comes last, because the steps above decide which buttons take up room.
  AlignLayouts();
}

void InfoStorage::AlignLayouts() {
  Relayout(ButtonsLayout.get());
}

void InfoStorage::ApplyApplyButton(const InventoryItemModel* model) {
  bool shown = false;
  const Ptr<::Profile> profile = ProfileOf(settings.get());
  if (model && profile && (model->IsReroll() || model->IsImprover())) {
    const int32_t carId = model->GetCarId();
    // The first condition: the player owns a car of the model the item is for, and the item is
    // under no lock.
    shown = profile->PlayerCars && profile->PlayerCars->HasStockCar(carId) && !model->IsAnyLock();
    Ptr<wire::UpgradeBlueprintImprover> improver = model->GetImprover();
    // The blueprint search narrows the answer only for an item with both an inventory record and
    // an improver record. Otherwise the ownership test above stands alone.
    if (shown && model->InventoryItem && improver) {
      // The improver needs a blueprint of the same car that it can upgrade or redraw.
      bool matching = false;
      if (const auto& items = profile->Thrift()->InventoryItems())
        for (const auto& item : *items) {
          const auto& bp = item ? item->UpgradeBlueprint() : nullptr;
          if (!bp || bp->CarId() != carId) continue;
          const auto upgrade = ThriftExtensions::GetBpUpgradeType(*bp);
          const auto redraw = ThriftExtensions::GetBpRedrawType(*bp);
          // One blueprint fitting in either way is enough. For example, an UPGRADE_1 improver
          // needs a blueprint of its car whose upgrade type is UPGRADE_1; a blueprint that yields
          // neither type matches nothing.
          if ((upgrade && *upgrade == improver->Type()) || (redraw && *redraw == improver->Type()))
            matching = true;
        }
      shown = matching;
    }
  } else if (model && model->IsWildCard()) {
    // A wild card fits any car: only its locks keep it from the mechanic.
    shown = !model->IsAnyLock();
  }
  Show(ButtonApplyGO.get(), shown);
}

void InfoStorage::ApplyCancelAuctionButton(const InventoryItemModel* model) {
  const bool onSale = model && model->LockMarket;
  Show(ButtonCancelAuctionGO.get(), onSale);
  // The price is filled in only while the button shows, so an item that is not on sale leaves the
  // old text in the hidden label.
  if (onSale) SetText(ButtonCancelAuctionPriceLabel.get(), AmountText(RecallPrice(settings.get())));
}

// The message is kept only for a disabled button, so a caller may pass one without checking first.
// Disabled with an empty message means that a press gets no explanation.
void InfoStorage::SetInstall(bool enabled, std::string lockMessage) {
  if (buttonInstall) buttonInstall->SetInteractable(enabled);
  installLockMessage_ = enabled ? std::string() : std::move(lockMessage);
}

void InfoStorage::ApplyInstallButton(const InventoryItemModel* model) {
  // Dropped first, since the paths that hide the button return without calling SetInstall and
  // would leave the last item's message behind.
  installLockMessage_.clear();
  if (!model || !(model->IsBlueprint() || model->IsSuspensionUpgrade()) || model->IsAnyLock()) {
    Show(ButtonInstallGO.get(), false);
    return;
  }
  const Ptr<::Profile> profile = ProfileOf(settings.get());
  // Stays false when the model yields neither of the two records; the button is then visible but
  // takes no press.
  bool contentOpen = false;
  int32_t carId = 0;
  if (Ptr<wire::UpgradeBlueprint> bp = model->GetBlueprint()) {
    // A blueprint needs upgrades as a whole and its own category unlocked. IsUnlocked is asked
    // first because it also makes sure that the profile and its record exist before the next part
    // reads them.
    contentOpen = IsUnlocked(profile.get(), wire::UnlockableContent::UPGRADE) && profile &&
                  Locks(profile->Thrift()->UnlockedContent()).IsUnlockedUpgrade(bp->Category());
    carId = bp->CarId();
  } else if (Ptr<wire::SuspensionTuningUpgrade> upgrade = model->GetSuspensionTuningUpgrade()) {
    carId = upgrade->CarId();
    // A car whose suspension is locked hides the button altogether, unlike locked content below,
    // which only disables it.
    if (suspensionManager && suspensionManager->IsSuspensionIsLockedForCar(carId)) {
      Show(ButtonInstallGO.get(), false);
      return;
    }
    contentOpen = IsUnlocked(profile.get(), wire::UnlockableContent::SUSPENSION_TUNING);
  }
  Show(ButtonInstallGO.get(), true);
  if (!contentOpen) {
    // The empty message makes OnDisabledInstallPressed stay silent for locked content.
    SetInstall(false, {});
    return;
  }
  // The part fits a model, and the player may own several cars of it; one usable car is enough to
  // enable the button.
  std::vector<Ptr<PlayerCar>> cars = profile && profile->PlayerCars
                                         ? profile->PlayerCars->GetAllCarsByStockId(carId)
                                         : std::vector<Ptr<PlayerCar>>{};
  if (cars.empty()) {
    // The screen offers the dealer's list of the model.
    SetInstall(true, {});
    return;
  }
  // Has to follow the test for no cars at all. Done earlier, a player whose only car has a blown
  // engine would look like one without the car, and the button would be enabled instead of giving
  // the engine message.
  std::erase_if(cars, [](const Ptr<PlayerCar>& c) { return !c || c->EngineBlown(); });
  if (cars.empty()) {
    SetInstall(false, Localize("errorEngineBlownUpgrade"));
    return;
  }
  // The car the crew racer is working with cannot take the part. With two cars of the model and
  // one in use the button stays enabled; with just that one it is disabled and the ticker names
  // the model.
  if (crewManager && crewManager->GetCrewRacerActiveWork()) {
    const int64_t inUse = crewManager->CrewRacerActiveCarId();
    std::erase_if(cars, [inUse](const Ptr<PlayerCar>& c) { return c->Id() == inUse; });
    Ptr<Cars::Car> stock = settings && settings->Cars() ? settings->Cars()->Item(carId) : nullptr;
    SetInstall(!cars.empty(), LocalizationExtensions::Localize("labelCrewRacerCarInUseTicker",
                                                               stock ? stock->ModelName() : ""));
    return;
  }
  SetInstall(true, {});
}

void InfoStorage::OnDisabledInstallPressed() {
  // The listener hears presses on an enabled button too, so those are turned away first, then a
  // lock without a message and a button that is not visible.
  if (InstallEnabled() || installLockMessage_.empty() || !ButtonInstallGO ||
      !ButtonInstallGO->ActiveInHierarchy())
    return;
  if (tickersManager) tickersManager->ShowLocalizedMessage(installLockMessage_);
}

void InfoStorage::ApplySellButton(InventoryItemModel* model) {
  // Clears both price variants, premium and funds, because the previous item may have used the
  // other one.
  auto hidePrice = [this] {
    for (SceneObject* o : {ButtonSellIconGO.get(), ButtonFundsSellIconGO.get()}) Show(o, false);
    for (UiText* t : {ButtonSellPriceLabel.get(), ButtonFundsSellPriceLabel.get()})
      if (t) Show(t->GameObject(), false);
  };
  // A part the suspension tutorial uses gets no sell button.
  const bool tutorialPart =
      model && model->InventoryItem && SuspensionManager::IsTutorialItem(*model->InventoryItem);
  if (!model || model->IsEmpty() || model->IsBuySlot() || model->IsAnyLock() || tutorialPart) {
    Show(ButtonSellGO.get(), false);
    hidePrice();
    return;
  }
  Show(ButtonSellGO.get(), true);
  // While upgrades are locked the button is shown but cannot be pressed.
  if (buttonSell)
    buttonSell->SetInteractable(
        IsUnlocked(ProfileOf(settings.get()).get(), wire::UnlockableContent::UPGRADE));
  hidePrice();
  if ((model->Unmarketable() || model->IsWildCard()) && settings) {
    // Sold to the game at once: the price shows on the button.
    Ptr<wire::Price> price = model->GetSellPrice(*settings);
    // A premium amount above zero wins over the funds amount. Premium 5 shows the premium icon
    // with "5"; premium 0 and amount 300 shows the funds icon with "300"; no price at all shows
    // the funds icon with "0".
    const bool premium = price && price->PremiumAmount() > 0;
    Show(premium ? ButtonSellIconGO.get() : ButtonFundsSellIconGO.get(), true);
    UiText* label = premium ? ButtonSellPriceLabel.get() : ButtonFundsSellPriceLabel.get();
    if (label) {
      Show(label->GameObject(), true);
      SetText(label, AmountText(price ? (premium ? price->PremiumAmount() : price->Amount()) : 0));
    }
  }
  // The icon and label just switched change the width of the button's row.
  Relayout(ButtonSellLayout.get());
}

// --- market ---------------------------------------------------------------------------------

namespace {

// The logo a game lot's blueprint is shown with: its brand's, named in lower case as the cards
// name it, else the maker the category's primary attribute makes up.
std::string LogoOf(const wire::Upgrades* carUpgrades, const wire::UpgradeBlueprint& bp,
                   std::optional<wire::TuningAtelier> atelier) {
  // Without a brand the maker is worked out from the car's upgrades, the category and the atelier;
  // the upgrades may be null.
  if (!bp.HasBrand())
    return AbstractItemSubcontroller::GetFictionaryBrandIconName(carUpgrades, bp.Category(),
                                                                 atelier);
  std::string icon(wire::EnumName(bp.Brand()));
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : icon) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return icon;
}

}  // namespace

// The names begin with a space because the caller appends them to the word for seller. The match
// is exact and minds upper and lower case; an icon not listed gives an empty text, which leaves
// the word for seller alone.
std::string InfoMarket::MakerOfIcon(const std::string& icon, const std::string& username) {
  if (icon == "Carbon") return " CG & NS Pvt. Ltd.";
  if (icon == "Tokyo") return " Tokyo Auto Zaibatsu";
  if (icon == "Antrieb") return " Antrieb AG";
  if (icon == "DEC") return " Detroit Engine Corporation";
  if (icon == "SCA") return " SCA Pneumatique";
  if (icon == "GT") return " GT-Tire Industrial Co., Ltd.";
  if (icon == "EP") return " Ellis & Pryce Ltd.";
  if (icon == "hankook" || icon == "hankook-s1-evo" || icon == "hankook-v12-evo" ||
      icon == "hankook-v12-evo2" || icon == "duzi")
    return " " + username;
  return {};
}

void InfoMarket::Apply(const InventoryItemModel* model) {
  const wire::MarketItem* lot = model ? model->MarketItem.get() : nullptr;
  // A model without a lot leaves the panel as it was, with the texts of the lot shown before.
  if (!lot) return;
  // Undoes what an earlier lot did to both labels. A long name may have left one shrunk and
  // pinned, and the new text is measured further down, so the reset has to come first.
  for (UiText* label : {sellerNameLabel.get(), sellerNameLockedLabel.get()}) {
    if (!label) continue;
    Show(label->GameObject(), true);
    label->overflow = text::Overflow::Overflow;
    if (auto* pin = label->GameObject()->GetComponent<UiLayoutElement>()) pin->preferred = {-1, -1};
    SetText(label, {});
  }
  const wire::InventoryItem* item = lot->InventoryItem().get();
  const wire::UpgradeBlueprint* bp = item ? item->UpgradeBlueprint().get() : nullptr;
  // A lot with user id 0 and a blueprint is the game's own and shows a maker's logo in place of
  // the profile button. With id 0 but no blueprint it is shown like a player's lot.
  if (lot->UserId() == 0 && bp) {
    Show(profileButtonGO.get(), false);
    if (sellerNameLockedLabel) Show(sellerNameLockedLabel->GameObject(), false);
    Show(manufacturerLogosContainerTransform.get(), true);
    const Ptr<::Profile> profile = ProfileOf(settings.get());
    Ptr<PlayerCar> current =
        profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
    // Two cars take part: the current car's stock model supplies the upgrades for the logo, while
    // the atelier is that of the car the blueprint belongs to.
    Ptr<Cars::Car> stock = current ? current->StockCar() : nullptr;
    Ptr<Cars::Car> bpCar =
        settings && settings->Cars() ? settings->Cars()->Item(bp->CarId()) : nullptr;
    const std::optional<wire::TuningAtelier> atelier =
        bpCar ? bpCar->TuningAtelier() : std::nullopt;
    const std::string icon =
        LogoOf(stock ? stock->Thrift()->Upgrades().get() : nullptr, *bp, atelier);
    AbstractItemSubcontroller::ApplyManufacturerLogo(manufacturerLogosContainerTransform.get(),
                                                     icon);
    std::string seller = Localize("labelSeller");
    // When the logo is the atelier's own, its name is looked up by number, so an atelier with
    // value 3 reads the key "brand_3". Otherwise the maker comes from the icon's name.
    if (atelier && icon == wire::EnumName(*atelier))
      seller += " " + Localize("brand_" + std::to_string(static_cast<int32_t>(*atelier)));
    else
      seller += MakerOfIcon(icon, lot->Username());
    SetText(sellerNameLabel.get(), seller);
  } else {
    Show(manufacturerLogosContainerTransform.get(), false);
    Show(profileButtonGO.get(), true);
    // Both labels get the name below, but only one is shown: the locked one for a hidden profile,
    // the plain one otherwise.
    const bool hidden = lot->HiddenProfile();
    Show(profileLockedGO.get(), hidden);
    Show(profileUnlockedGO.get(), !hidden);
    SetText(sellerNameLabel.get(), lot->Username());
    SetText(sellerNameLockedLabel.get(), lot->Username());
    if (sellerNameLabel) Show(sellerNameLabel->GameObject(), !hidden);
    if (sellerNameLockedLabel) Show(sellerNameLockedLabel->GameObject(), hidden);
  }
  // A free label is as wide as its text, which is what the seller row lays it out at; a name
  // wider than the panel allows is pinned to 500 by 40 and shrunk into it.
  for (UiText* label : {sellerNameLabel.get(), sellerNameLockedLabel.get()}) {
    // Only the label on show is measured; the other is left without a pin.
    if (!label || !label->GameObject()->ActiveSelf()) continue;
    // A name 480 wide stays free, while one 620 wide is shrunk into the box.
    if (label->Measure(0).x <= kMaxSellerWidth) continue;
    label->overflow = text::Overflow::Shrink;
    const glm::vec2 box{kMaxSellerWidth, kMaxSellerHeight};
    if (auto* rect = label->GameObject()->GetComponent<UiRect>()) rect->SetSize(box);
    UiLayoutElement* pin = label->GameObject()->GetComponent<UiLayoutElement>();
    // Added only when a name is too wide, and kept afterwards; the reset at the top of Apply
    // releases it for the next lot.
    if (!pin) pin = label->GameObject()->AddComponent<UiLayoutElement>().get();
    pin->preferred = box;
  }
  // Has to come after the names are measured, as the row takes its widths from the labels and
  // their pins.
  Relayout(sellerLayout.get());
  // The price is dereferenced below only when this holds, so the code relies on the check to turn
  // a missing price down.
  const bool forSale = PriceChecks::IsForSale(lot->Price().get());
  if (UiText* label = priceLabel.get()) {
    SetText(label, forSale ? AmountText(lot->Price()->PremiumAmount()) : PriceLabels::NotForSale());
    // "Not for sale" is wider than a price: it shrinks into the row beside the gold icon, where
    // it would run under the blueprint's card.
    label->overflow = forSale ? text::Overflow::Overflow : text::Overflow::Shrink;
    UiLayoutElement* pin = label->GameObject()->GetComponent<UiLayoutElement>();
    // A label that has always shown a price gets no pin. One that was pinned before is released on
    // the next line as soon as a lot with a price comes.
    if (!pin && !forSale) pin = label->GameObject()->AddComponent<UiLayoutElement>().get();
    if (pin) pin->preferred = forSale ? glm::vec2{-1, -1} : kNotForSaleBox;
    if (!forSale)
      if (auto* rect = label->GameObject()->GetComponent<UiRect>()) rect->SetSize(kNotForSaleBox);
    Relayout(label->GameObject()->Parent());
  }
  Relayout(priceButtonLayout.get());
}

// --- sale -----------------------------------------------------------------------------------

void InfoSale::Apply(const InventoryItemModel* model) {
  const bool onSale = model && model->LockMarket;
  Show(buttonCancelAuctionGO.get(), onSale);
  // Written even while the button is hidden, so the label is right whenever it appears.
  SetText(buttonCancelAuctionPriceLabel.get(), AmountText(RecallPrice(settings.get())));
  const wire::MarketItem* lot = model ? model->MarketItem.get() : nullptr;
  SetText(buyoutPriceLabel.get(),
          AmountText(lot && lot->Price() ? lot->Price()->PremiumAmount() : 0));
  Relayout(buyoutPriceLayout.get());
}

// --- boosters and consumables' tiles ---------------------------------------------------------

namespace {

// The tiles are item cards; the chosen one lies on the white plate of a selected item, so its
// texts turn to ink there and take their own colours back once another is chosen. `colors`
// keeps every tile text's own colour, noted the first time.
void InkChosenTile(SceneObject* root, const std::vector<std::string>& selectionRects, int chosen,
                   std::vector<std::pair<Ref<UiText>, UiColor>>& colors) {
  UiColor ink;
  // Without an ink colour in the theme the texts keep the colours they have.
  if (!root || !UiColor::Parse("ink", ink)) return;
  // The colours must be noted before the first text is inked. Gathered again later, the list would
  // take ink for the chosen tile's own colour and the tile would never get its real one back.
  if (colors.empty())
    for (const std::string& path : selectionRects)
      if (SceneObject* rect = root->Find(path); rect && rect->Parent())
        for (UiText* text : rect->Parent()->GetComponentsInChildren<UiText>(true))
          colors.emplace_back(text, text->Color());
  SceneObject* tile = nullptr;
  // An index out of range, such as -1, leaves no tile chosen, and each text then returns to its
  // own colour.
  if (chosen >= 0 && chosen < static_cast<int>(selectionRects.size()))
    if (SceneObject* rect = root->Find(selectionRects[static_cast<size_t>(chosen)]))
      tile = rect->Parent();
  for (auto& [text, own] : colors) {
    UiText* t = text.get();
    // The list outlives a single call, so a text that has gone since is skipped.
    if (!t) continue;
    bool onTile = false;
    // Climbs from the text towards the root until it meets the tile, so a text counts however deep
    // in the tile it lies.
    for (SceneObject* o = t->GameObject(); o && tile && !onTile; o = o->Parent())
      onTile = o == tile;
    const UiColor wanted = onTile ? ink : own;
    if (t->Color() != wanted) t->SetColor(wanted);
  }
}

// The theme's ink as a toolkit colour code.
std::string InkCode() {
  UiColor ink;
  // Black stands in when the theme has no ink, since the caller needs a complete code to put
  // before its text.
  if (!UiColor::Parse("ink", ink)) return "[000000]";
  // Room for two brackets, six digits and the closing zero, nine characters in all.
  char code[10];
  // The shift drops the lowest byte, which is the alpha, and the format pads to six digits:
  // 0x1A2B3CFF gives "[1A2B3C]".
  std::snprintf(code, sizeof code, "[%06X]", static_cast<unsigned>(ink.rgba >> 8));
  return code;
}

}  // namespace

// --- boosters -------------------------------------------------------------------------------

std::string InfoBoosters::IconOf(wire::CarBooster booster) {
  std::string name(wire::EnumName(booster));
  // Keeps the part before the first underscore: POWER_BOOST becomes POWER, then Power, and the
  // result is "Underground-Booster-Power". A name without an underscore is kept whole.
  name = name.substr(0, name.find('_'));
  for (size_t i = 0; i < name.size(); ++i)
    name[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(name[i]))
                                       : std::tolower(static_cast<unsigned char>(name[i])));
  return "Underground-Booster-" + name;
}

void InfoBoosters::OnEnable() {
  Apply();
}

// Redraws the whole panel from selectedBooster, so it can be called at any time, and calling it
// twice gives the same picture.
void InfoBoosters::Apply() {
  const int32_t selected = static_cast<int32_t>(selectedBooster);
  // Booster values count from 1 and the tiles from 0, so the booster with value 2 marks tile 1.
  for (size_t i = 0; i < selectionRects.size(); ++i)
    Show(GameObject()->Find(selectionRects[i]), static_cast<int32_t>(i) == selected - 1);
  InkChosenTile(GameObject(), selectionRects, selected - 1, tileColors_);
  const Ptr<::Profile> profile = ProfileOf(settings.get());
  const auto config =
      settings && settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  const auto& limits = config ? config->CarBoosterLimits() : nullptr;
  for (size_t i = 0; i < countLabels.size(); ++i) {
    // The same shift the other way round: the count label paths have to stand in the order of the
    // booster values.
    const auto booster = static_cast<wire::CarBooster>(i + 1);
    const int32_t have = profile ? profile->GetCarBooster(booster) : 0;
    // A booster without an entry has limit 0, so three of them would read "3/0".
    const int32_t limit = limits && limits->Contains(booster) ? limits->At(booster) : 0;
    SetText(TextAt(GameObject(), countLabels[i]),
            std::to_string(have) + "/" + std::to_string(limit));
  }
  std::string name = Localize("labelBoosterName" + std::to_string(selected));
  std::string shown;
  for (char c : name) {
    // A space goes in twice, once here and once below, which widens the gap between words: "Ab cd"
    // becomes "AB  CD".
    if (c == ' ') shown += ' ';
    shown += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  SetText(boosterNameLabel.get(), shown);
  SetText(boosterDescriptionLabel.get(), Localize("labelBoosterDescr" + std::to_string(selected)));
  if (boosterIconSprite) boosterIconSprite->SetPicture("sprites/Main/" + IconOf(selectedBooster));
}

// The four Select methods set the choice before they call Apply, which reads it for the mark, the
// name, the description and the icon.
void InfoBoosters::SelectPower() {
  selectedBooster = wire::CarBooster::POWER_BOOST;
  Apply();
}
void InfoBoosters::SelectGrip() {
  selectedBooster = wire::CarBooster::GRIP_BOOST;
  Apply();
}
void InfoBoosters::SelectNitro() {
  selectedBooster = wire::CarBooster::NITRO_BOOST;
  Apply();
}
void InfoBoosters::SelectPerfectRT() {
  selectedBooster = wire::CarBooster::PERFECT_RT_BOOST;
  Apply();
}

// --- consumables ----------------------------------------------------------------------------

const std::vector<wire::Consumable>& InfoConsumables::ConsumablesList() {
  // The order gives selectedIndex its meaning and has to match the selection, count and name paths
  // set on the panel. Moving an entry here without moving those paths would put counts on the
  // wrong tiles.
  static const std::vector<wire::Consumable> list{
      wire::Consumable::ENGINE_UPGRADE_KIT, wire::Consumable::TRANSMISSION_UPGRADE_KIT,
      wire::Consumable::WEIGHT_REDUCTION_KIT, wire::Consumable::NITROUS_KIT,
      wire::Consumable::TIRE_PREP};
  return list;
}

std::string InfoConsumables::EarnTextKey(wire::Consumable consumable) {
  switch (consumable) {
    case wire::Consumable::ENGINE_UPGRADE_KIT:
      return "EngineKitEarnLabel";
    case wire::Consumable::TRANSMISSION_UPGRADE_KIT:
      return "TransmissionKitEarnLabel";
    case wire::Consumable::TIRE_PREP:
      return "TireKitEarnLabel";
    case wire::Consumable::NITROUS_KIT:
      return "NitrousKitEarnLabel";
    case wire::Consumable::WEIGHT_REDUCTION_KIT:
      return "WeightKitEarnLabel";
    default:
      // A consumable without a text of its own gives an empty key, which Refresh turns into a
      // blank label instead of looking it up.
      return {};
  }
}

void InfoConsumables::OnEnable() {
  // Each entry in turn, so that the last ends chosen.
  for (wire::Consumable c : ConsumablesList()) Refresh(c);
}

// Redraws with the choice as it stands, unlike OnEnable. The index is clamped to the list's 0 to
// 4, so 7 would show the last entry and -2 the first.
void InfoConsumables::Apply() {
  Refresh(ConsumablesList()[static_cast<size_t>(
      std::clamp<int32_t>(selectedIndex, 0, static_cast<int32_t>(ConsumablesList().size()) - 1))]);
}

// The one place that draws this panel and sets selectedIndex; the Select methods, Apply and
// OnEnable all come through here.
void InfoConsumables::Refresh(wire::Consumable selected) {
  const auto& list = ConsumablesList();
  auto at = std::find(list.begin(), list.end(), selected);
  // A consumable that is not in the list falls back to the first entry, so the index can be used
  // below without another check.
  selectedIndex = at == list.end() ? 0 : static_cast<int32_t>(at - list.begin());
  for (size_t i = 0; i < selectionRects.size(); ++i)
    Show(GameObject()->Find(selectionRects[i]), static_cast<int32_t>(i) == selectedIndex);
  InkChosenTile(GameObject(), selectionRects, selectedIndex, tileColors_);
  const Ptr<::Profile> profile = ProfileOf(settings.get());
  const auto limits =
      settings && settings->Config() ? settings->Config()->ConsumableLimits() : nullptr;
  // The extra slots are added to the limit of each consumable alike: a limit of 10 with 5 extra
  // reads 15.
  const int32_t extra = vipManager ? vipManager->GetAdditionalConsumablesSlots() : 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const wire::Consumable c = list[i];
    const int32_t have = profile ? profile->GetConsumable(c) : 0;
    const int32_t limit = (limits && limits->Contains(c) ? limits->At(c) : 0) + extra;
    // White below the limit and red at it; on the chosen tile's white plate the white is ink.
    const bool chosen = static_cast<int32_t>(i) == selectedIndex;
    // Red is tested first, so it also wins on the chosen tile. Having exactly the limit already
    // counts as full; with no limit known and no extra slots, 0 of 0 is red too.
    const std::string colour = have >= limit ? "[FF0000]" : chosen ? InkCode() : "[FFFFFF]";
    // The label lists may be shorter than the list of consumables; entries without a path are
    // skipped. The "[-]" ends the colour begun before it.
    if (i < countLabels.size())
      SetText(TextAt(GameObject(), countLabels[i]),
              colour + "x" + std::to_string(have) + "/" + std::to_string(limit) + "[-]");
    if (i < nameLabels.size())
      SetText(TextAt(GameObject(), nameLabels[i]),
              colour + LocalizationExtensions::Localize(c) + "[-]");
  }
  const wire::Consumable shown = list[static_cast<size_t>(selectedIndex)];
  SetText(consumableNameLabel.get(), LocalizationExtensions::Localize(shown));
  if (consumableIconSprite)
    consumableIconSprite->SetPicture("sprites/Main/Consumable-" +
                                     std::string(wire::EnumName(shown)));
  const std::string earn = EarnTextKey(shown);
  SetText(consumableSecondaryDescriptionLabel.get(), earn.empty() ? std::string() : Localize(earn));
}

// The Select methods name the consumable and not its index, so they stay right if the list's order
// changes.
void InfoConsumables::SelectEngine() {
  Refresh(wire::Consumable::ENGINE_UPGRADE_KIT);
}
void InfoConsumables::SelectTransmission() {
  Refresh(wire::Consumable::TRANSMISSION_UPGRADE_KIT);
}
void InfoConsumables::SelectWeight() {
  Refresh(wire::Consumable::WEIGHT_REDUCTION_KIT);
}
void InfoConsumables::SelectNitrous() {
  Refresh(wire::Consumable::NITROUS_KIT);
}
void InfoConsumables::SelectTire() {
  Refresh(wire::Consumable::TIRE_PREP);
}

// --- blueprint selection ---

void InfoBlueprintSelection::Apply(const InventoryItemModel*,
                                   const wire::UpgradeBlueprintImprover& improver) {
  using T = wire::UpgradeBlueprintImproverType;
  const bool upgrades = improver.Type() == T::UPGRADE_1 || improver.Type() == T::UPGRADE_2;
  if (buttonLabel)
    buttonLabel->SetText(Localize(upgrades ? "labelBlueprintUpgrade" : "labelBlueprintModify"));
  if (iconSprite)
    iconSprite->SetPicture(std::string("sprites/Main/") +
                           (upgrades ? "Crew_star" : "Bluprints_icon_modify"));
  // An empty list has to be kept out: its last index would be -1, and clamp is undefined when the
  // upper bound lies below the lower one.
  if (iconBGSprite && !iconBGColors.empty()) {
    const int last = static_cast<int>(iconBGColors.size()) - 1;
    // One star takes the first colour. With three colours, two stars give index 1, five stars are
    // held at 2, and 0 stars are raised to 0.
    const int index =
        std::clamp(InventoryItemHelper::GetImproverStars(improver.Type()) - 1, 0, last);
    iconBGSprite->SetColor(iconBGColors[static_cast<size_t>(index)]);
  }
}
