#include "shop/goods/emoji_pack_product_tile.h"

#include <stdexcept>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/good_view.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "social/emojis/emojis_pack_view.h"
#include "ui/screens/ui_manager.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PurchaseGood.h"

REFLECT(EmojiPackProductTile, ShopScrollElement, FIELD(inAppPriceInfoView), FIELD(emojisRoot),
        FIELD(openOfferButtons), FIELD(goodView), METHOD(OpenOffer));
REFLECT(ShopScrollProductEmojiPack, ShopScrollProductInfo);
REFLECT(PurchasingEmojiPackScreen, PlanimatedScreen, FIELD(emojisRoot), FIELD(inAppPriceInfoView),
        FIELD(closeButton), FIELD(purchaseButton), FIELD(goodView), METHOD(Purchase),
        METHOD(Close));

namespace {

constexpr const char* kNullGood = "Emoji Purchase Good is null!";

}  // namespace

std::optional<wire::EmojiPackType> EmojiPackGoods::PackOf(const wire::PurchaseGood& good) {
  const auto& prizes = good.Prizes();
  if (!prizes || prizes->Count() == 0) return std::nullopt;
  const Ptr<wire::GoodPrize>& first = (*prizes)[0];
  if (!first || !first->Prize() || !first->Prize()->HasEmojiPackType()) return std::nullopt;
  return first->Prize()->EmojiPackType();
}

// ---- EmojiPackProductTile ----

void EmojiPackProductTile::OnElementCreated() {
  ShopScrollElement::OnElementCreated();
  CollectEmojiAnimations(emojisRoot ? emojisRoot.get() : GameObject(), animations_);
}

void EmojiPackProductTile::OnEnable() {
  animations_.Play();
}

void EmojiPackProductTile::Init(const Ptr<wire::PurchaseGood>& good) {
  if (!good) throw std::invalid_argument(kNullGood);
  Present(good);
}

void EmojiPackProductTile::InitCelebrationState(const Ptr<wire::PurchaseGood>& good) {
  openOfferButtons->SetActive(false);
  if (!good) throw std::invalid_argument(kNullGood);
  Present(good);
}

void EmojiPackProductTile::Present(const Ptr<wire::PurchaseGood>& good) {
  good_ = good;
  inAppPriceInfoView->Init(good);
  if (!packsSettings_) packsSettings_ = EmojiPacksSettings::Load();
  Ptr<EmojisSetSettings> set = packsSettings_->GetEmojiSet(EmojiPackGoods::PackOf(*good));
  emojiData_ = set ? set->emojis : std::vector<EmojiData>{};
  animations_.Init(emojiData_);
  // A tile is shown before the strip gives it its good: it plays as soon as it has one.
  if (GameObject() && GameObject()->ActiveInHierarchy()) animations_.Play();
}

void EmojiPackProductTile::OpenOffer() {
  if (!uiManager || !good_) return;
  if (auto* screen = uiManager->OpenOverlay<PurchasingEmojiPackScreen>())
    screen->Init(good_, emojiData_);
}

// ---- ShopScrollProductEmojiPack ----

ShopScrollProductEmojiPack::ShopScrollProductEmojiPack(std::string productInfoName,
                                                       Ptr<wire::PurchaseGood> good,
                                                       glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)), TileSize(tileSize), good(std::move(good)) {
  DependencyInjector::InjectObject(*this);
}

ShopScrollElement* ShopScrollProductEmojiPack::Build(SceneObject* parent) {
  Ptr<Template> tile = Resources::LoadTemplate(TileTemplate);
  if (!tile) return nullptr;
  Ptr<SceneObject> object = tile->Instantiate(parent);
  auto* element = object ? object->GetComponent<EmojiPackProductTile>() : nullptr;
  if (!element) return nullptr;
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  if (GoodView* view = element->goodView.get()) view->Init(good);
  element->Init(good);
  return element;
}

// ---- PurchasingEmojiPackScreen ----

void PurchasingEmojiPackScreen::OnAwake() {
  CollectEmojiAnimations(emojisRoot ? emojisRoot.get() : GameObject(), animations_);
}

void PurchasingEmojiPackScreen::Init(const Ptr<wire::PurchaseGood>& good,
                                     const std::vector<EmojiData>& data) {
  if (!good) throw std::invalid_argument(kNullGood);
  good_ = good;
  goodView->Init(good);
  animations_.Init(data);
  animations_.Play();
  inAppPriceInfoView->Init(good);
}

void PurchasingEmojiPackScreen::Purchase() {
  // One purchase at a time: a second press while the first is answered, or while the rewards
  // after it are shown, would pay for the pack again.
  if (!good_ || buying_) return;
  buying_ = true;
  InAppPurchasingMediator::PurchaseCommonGood(
      good_, {{this, &PurchasingEmojiPackScreen::PurchaseSucceeded}},
      {{this, &PurchasingEmojiPackScreen::PurchaseFailed}});
}

void PurchasingEmojiPackScreen::PurchaseFailed() {
  // A purchase the server made though its answer was lost: the sync that told so left the pack
  // with the player, and the purchase ends as an answered one, rather than offering the pack for
  // sale again.
  const auto& profile = settings ? settings->Profile() : nullptr;
  std::optional<wire::EmojiPackType> pack = good_ ? EmojiPackGoods::PackOf(*good_) : std::nullopt;
  if (pack && profile && profile->HasEmojiPack(pack)) {
    PurchaseSucceeded();
    return;
  }
  // Refused: the offer stands again for another try, also when an alert hid it meanwhile.
  buying_ = false;
  ShowScreen();
}

void PurchasingEmojiPackScreen::PurchaseSucceeded() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (std::optional<wire::EmojiPackType> pack = EmojiPackGoods::PackOf(*good_);
      pack && profile && profile->CrossSessionData) {
    profile->CrossSessionData->SetCurrentEmojiPack(static_cast<int32_t>(*pack));
  }
  CloseScreen();
}
