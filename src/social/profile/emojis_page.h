// The profile screen's emojis page: the packs of emojis a player can send in real-time races,
// the free one first, then the packs bought, then the shop's pack when it is still for sale.
// Choosing a pack puts it in use for the profile (kept across sessions); the page shows which
// one is in use. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "social/profile/profile_tab.h"
#include "wire/EmojiPackType.h"
#include "wire/wire_fwd.h"

class EmojiPacksSettings;
class EmojisPackView;
class InAppEmojisPackView;
class PurchaseGoodsStorage;
class SceneObject;
class Settings;
class UiLayout;

class EmojisPage : public ProfileTab {
  REFLECTED;

 public:
  static constexpr const char* NoPrizesError = "Emojis good prizes is null or empty!";
  static constexpr const char* NotPurchasedError = "This pack is not purchased for using!";
  static constexpr int32_t FreePack = -1;

  Inject<Settings> settings{this};
  Inject<PurchaseGoodsStorage> goodsStorage{this};

  // Set from the template.
  Ref<UiLayout> packsLayout;                  // holds the pack views
  Ref<EmojisPackView> freePack;               // the free pack's view
  Ref<InAppEmojisPackView> shopPackTemplate;  // copied for each pack after the free one

  // The views shown, the free one first, and the one in use.
  const std::vector<Ref<EmojisPackView>>& Packs() const { return emojiPacks_; }
  EmojisPackView* InUse() const { return lastUsingPack_.get(); }

  // Puts the view's pack in use. A pack the profile has not bought throws
  // std::logic_error(NotPurchasedError) and changes nothing.
  void Select(EmojisPackView* view);

  // The settings the page shows packs from; the game's asset unless a test sets others first.
  Ptr<EmojiPacksSettings> packSettings;

 protected:
  void OnAwaked() override;
  void OnEnabled() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Build();
  void AddPack(std::optional<wire::EmojiPackType> pack, const Ptr<wire::PurchaseGood>& good,
               bool purchased);
  void Watch(EmojisPackView* view);
  void SelectStoredPack();
  int32_t StoredPack() const;

  std::vector<Ref<EmojisPackView>> emojiPacks_;
  Ref<EmojisPackView> lastUsingPack_;
  bool pageHide_ = false;
  bool built_ = false;
};
