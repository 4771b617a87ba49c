#include "shop/screens/purchase_celebration_screen.h"

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/car_cogs_offer_tile.h"
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/products/product_tile_license_unlock.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/shop_scroll_garage_parts.h"
#include "shop/products/shop_scroll_race_pass.h"
#include "shop/products/shop_scroll_subscriptions.h"
#include "shop/views/purchase_good_view.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_localize_extended.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/SeasonStageInfo.h"
#include "wire/UniqueGoodType.h"
#include "wire/schema.h"

REFLECT(PurchaseCelebrationScreen, PlanimatedScreen, FIELD(productTileRoot), FIELD(okBtn),
        FIELD(okBtnText), FIELD(purchaseGoodView), METHOD(CloseScreenByOkButton));

namespace {

// True when the good gives cash or gold and nothing else: that lands in the wallet, not in the
// garage or the storage.
bool GivesOnlyCurrency(const wire::PurchaseGood& good) {
  if (!good.Prizes() || good.Prizes()->Count() == 0) return false;
  for (const Ptr<wire::GoodPrize>& entry : *good.Prizes()) {
    const wire::Prize* prize = entry ? entry->Prize().get() : nullptr;
    if (!prize) continue;
    const wire::RecordInfo& info = prize->Info();
    for (uint16_t i = 0; i < info.field_count; ++i) {
      const wire::FieldDesc& field = info.fields[i];
      if (field.name != "funds" && field.name != "premiumFunds" && prize->IsSet(field))
        return false;
    }
  }
  return true;
}

}  // namespace

void PurchaseCelebrationScreen::Init(const InAppProductInfo::PrePurchaseState& prePurchaseState,
                                     const Ptr<wire::PurchaseGood>& granted) {
  prePurchaseState_ = prePurchaseState;
  granted_ = granted;
  LoadProduct();
  LocalizeOkButton();
  // The line about the garage and the storage is left out for cash and gold, for a catalogue
  // product without a good (a currency pack or an investment plan, both paid in gold or cash) and
  // for the season's cogs, which go to the cars of their class.
  const Ptr<InAppProductInfo>& product = prePurchaseState_.Product;
  const Ptr<wire::PurchaseGood>& good = ShownGood();
  const bool notInGarage =
      product && (good ? GivesOnlyCurrency(*good) || good->Id() == LiveopsCogsOfferId
                       : product->Product != nullptr);
  // A good whose price is free was taken, not bought: the title says so.
  const wire::PurchaseGood* priced = product && product->Good ? product->Good.get() : good.get();
  if (priced && priced->Price() && priced->Price()->Free())
    if (SceneObject* title = GameObject() ? GameObject()->Find("Title") : nullptr)
      if (auto* localize = title->GetComponent<UILocalizeExtended>()) {
        LocalizationEntry entry;
        entry.key = FreeTitleKey;
        localize->entries = {entry};
        localize->SetValue(localize->Compose());
      }
  SceneObject* subtitle = GameObject() ? GameObject()->Find("Subtitle") : nullptr;
  if (!subtitle) return;
  subtitle->SetActive(!notInGarage);
  // An emoji pack goes to no garage or storage: it is the pack in use from now on.
  if (good && good->UniqueGoodType() == wire::UniqueGoodType::EMOJIS)
    if (auto* localize = subtitle->GetComponent<UILocalizeExtended>()) {
      LocalizationEntry entry;
      entry.key = EmojiPackSubtitleKey;
      localize->entries = {entry};
      localize->SetValue(localize->Compose());
    }
}

const Ptr<wire::PurchaseGood>& PurchaseCelebrationScreen::ShownGood() const {
  static const Ptr<wire::PurchaseGood> kNone;
  if (granted_) return granted_;
  return prePurchaseState_.Product ? prePurchaseState_.Product->Good : kNone;
}

void PurchaseCelebrationScreen::LoadProduct() {
  if (prePurchaseState_.Product) CreateGood(prePurchaseState_.Product);
}

void PurchaseCelebrationScreen::CreateGood(const Ptr<InAppProductInfo>& product) {
  SceneObject* root = productTileRoot.get();
  if (!root || !product) return;
  auto loader = DependencyInjector::Resolve<ProductTileLoader>();
  // A bought investment plan (a catalogue product) shows its banner: its length and its gold.
  if (const Ptr<wire::PurchaseProduct>& record = product->Product;
      record && record->HasSubscriptionTypeV2() && loader)
    if (BoughtSubscriptionBanner* banner = loader->LoadBoughtSubscription(root)) {
      banner->Init(record);
      return;
    }
  const Ptr<wire::PurchaseGood>& good = ShownGood();
  if (!good) return;
  if (good->Id() == LiveopsCogsOfferId) {
    // The cogs offer tile sized to the root, for the running drag stage, without its price.
    auto seasons = DependencyInjector::Resolve<SeasonManager>();
    if (auto* tile = loader ? loader->LoadCarCogsOfferTile(root, true) : nullptr)
      tile->Init(good, seasons ? seasons->GetActiveStage(false) : nullptr, false);
    return;
  }
  // A good names its unique kind itself; a catalogue product carries it on its record.
  const wire::UniqueGoodType unique = product->UniqueGoodType() != wire::UniqueGoodType::NONE
                                          ? product->UniqueGoodType()
                                          : good->UniqueGoodType();
  if (unique == wire::UniqueGoodType::INVEST_OFFER && loader &&
      loader->LoadBoughtInvestOfferBanner(root))
    return;
  if (unique == wire::UniqueGoodType::EMOJIS) {
    Ptr<Template> tile = Resources::LoadTemplate(ShopScrollProductEmojiPack::TileTemplate);
    Ptr<SceneObject> object = tile ? tile->Instantiate(root) : nullptr;
    if (auto* pack = object ? object->GetComponent<EmojiPackProductTile>() : nullptr) {
      pack->InitCelebrationState(good);
      return;
    }
  }
  if (unique == wire::UniqueGoodType::ACCESS_ALL_LICENSES && loader)
    if (auto products = DependencyInjector::Resolve<ProductManager>())
      for (const Ptr<InAppProductInfo>& licence : products->InappProducts())
        if (licence && licence->UniqueGoodType() == wire::UniqueGoodType::ACCESS_ALL_LICENSES)
          if (ProductTileLicenseUnlock* tile = loader->LoadLicenseUnlock(root)) {
            tile->InitViewOnly(licence);
            return;
          }
  if ((unique == wire::UniqueGoodType::RACE_PASS ||
       unique == wire::UniqueGoodType::RACE_PASS_BUNDLE) &&
      loader)
    if (RacePassProductTile* pass = loader->LoadRacePassProductTile(root)) {
      pass->Init();
      if (UiButton* b = pass->_button.get()) b->GameObject()->SetActive(false);
      return;
    }
  if (unique == wire::UniqueGoodType::EXTENDED_STORAGE && loader)
    if (auto products = DependencyInjector::Resolve<ProductManager>())
      for (const Ptr<InAppProductInfo>& storage : products->InappProducts())
        if (storage && storage->UniqueGoodType() == wire::UniqueGoodType::EXTENDED_STORAGE)
          if (ShopScrollElementGarageParts* tile = loader->LoadGarageParts(root)) {
            tile->InitViewOnly(storage);
            return;
          }
  // Any other good shows in the goods view. (Currency packs and car offers come only from a
  // phone store, which this platform lacks, so they are never celebrated here.)
  Ptr<Template> view = Resources::LoadTemplate(purchaseGoodView);
  Ptr<SceneObject> object = view ? view->Instantiate(root) : nullptr;
  if (auto* goodView = object ? object->GetComponent<PurchaseGoodView>() : nullptr)
    goodView->Init(good, false, false, "", false, true);
}

void PurchaseCelebrationScreen::LocalizeOkButton() {
  okBtnText->SetText(Localize(OkBtnDefaultTextLocalizationKey));
}

void PurchaseCelebrationScreen::OnShow() {
  PlanimatedScreen::OnShow();
  // The wallet counts from what the player held before up to what the purchase left.
  const auto& wallet = prePurchaseState_.Wallet;
  const auto& profile = settings ? settings->Profile() : nullptr;
  TopPanel* top = uiManager ? uiManager->GetTopPanel() : nullptr;
  if (counted_ || !wallet || !profile || !top) return;
  counted_ = true;
  if (profile->Funds() != wallet->Amount()) top->PlayCashCount(wallet->Amount(), profile->Funds());
  if (profile->PremiumFunds() != wallet->PremiumAmount())
    top->PlayPremiumCount(wallet->PremiumAmount(), profile->PremiumFunds());
}

void PurchaseCelebrationScreen::Update() {
  UIManager* ui = uiManager.get();
  if (!ui || !Shown() || ui->ActiveScreen() != this || !ui->IsInputEnabled()) return;
  if (CanvasInputModule* input = ui->InputModule(); input && input->ContinueReleased())
    CloseScreenByOkButton();
}

void PurchaseCelebrationScreen::CloseScreenByOkButton() {
  // The key that closes the screen may press OK in the same frame: it closes once.
  if (closing_) return;
  closing_ = true;
  CloseScreen();
}
