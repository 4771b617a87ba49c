#pragma once
// An emoji pack sold in the shop: its product entry in the shop's strip, the tile that entry
// builds (the pack's animated faces, price and offer buttons), and the purchase screen an
// offer opens. A bought pack becomes the pack in use. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "shop/goods/shop_scroll_element.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/emoji_settings.h"
#include "ui/screens/screen_controller.h"
#include "wire/EmojiPackType.h"
#include "wire/wire_fwd.h"

class GoodView;
class InAppPriceInfoView;
class UIManager;

namespace EmojiPackGoods {
// The pack a good sells: the emoji pack of its first prize; none without one.
std::optional<wire::EmojiPackType> PackOf(const wire::PurchaseGood& good);
}  // namespace EmojiPackGoods

class EmojiPackProductTile : public ShopScrollElement {
  REFLECTED;

 public:
  static constexpr const char* Name = "EmojiPack";

  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<InAppPriceInfoView> inAppPriceInfoView;
  Ref<SceneObject> emojisRoot;
  Ref<SceneObject> openOfferButtons;
  Ref<GoodView> goodView;

  std::string ElementName() const override { return Name; }

  // Throws std::invalid_argument("Emoji Purchase Good is null!") without a good.
  void Init(const Ptr<wire::PurchaseGood>& good);
  // The tile on the purchase celebration: no offer buttons.
  void InitCelebrationState(const Ptr<wire::PurchaseGood>& good);

  const Ptr<wire::PurchaseGood>& Good() const { return good_; }
  const std::vector<EmojiData>& EmojiDataList() const { return emojiData_; }
  void SetPacksSettings(Ptr<EmojiPacksSettings> settings) { packsSettings_ = std::move(settings); }

  void OnEnable() override;
  // The offer's button: the purchase screen of the pack.
  void OpenOffer();

 protected:
  void OnElementCreated() override;

 private:
  void Present(const Ptr<wire::PurchaseGood>& good);

  Ptr<EmojiPacksSettings> packsSettings_;
  EmojiAnimationsInitializer animations_;
  Ptr<wire::PurchaseGood> good_;
  std::vector<EmojiData> emojiData_;
};

class ShopScrollProductEmojiPack : public ShopScrollProductInfo {
  REFLECTED;

 public:
  static constexpr const char* TileTemplate = "shop/Products/Element-ProductTile-EmojiPack";

  ShopScrollProductEmojiPack() = default;
  ShopScrollProductEmojiPack(std::string productInfoName, Ptr<wire::PurchaseGood> good,
                             glm::vec2 tileSize);

  std::string ProductInfoName;
  glm::vec2 TileSize{480, 640};
  Ptr<wire::PurchaseGood> good;

  ShopScrollElement* Build(SceneObject* parent) override;
};

class PurchasingEmojiPackScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> emojisRoot;
  Ref<InAppPriceInfoView> inAppPriceInfoView;
  Ref<SceneObject> closeButton;
  Ref<SceneObject> purchaseButton;
  Ref<GoodView> goodView;

  // Throws std::invalid_argument("Emoji Purchase Good is null!") without a good.
  void Init(const Ptr<wire::PurchaseGood>& good, const std::vector<EmojiData>& data);
  void Purchase();
  void Close() { CloseScreen(); }
  const Ptr<wire::PurchaseGood>& Good() const { return good_; }

 protected:
  void OnAwake() override;
  // Once the pack is being bought the offer has done its work: the celebration and the rewards
  // that follow it hide it, and it stays hidden until the purchase ends and closes it.
  bool MayShow() const override { return !buying_; }

 private:
  void PurchaseSucceeded();
  void PurchaseFailed();

  EmojiAnimationsInitializer animations_;
  Ptr<wire::PurchaseGood> good_;
  bool buying_ = false;
};
