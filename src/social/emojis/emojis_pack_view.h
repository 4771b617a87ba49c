#pragma once
// A pack of emojis as the emojis page shows it: its animated faces and a button that puts it
// in use (the label says whether it is in use). The shop's kind of the view, for a pack that
// is sold, shows the pack's price and offer buttons until it is bought; an offer opens the
// pack's purchase screen. Main thread only.

#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "social/emojis/emoji_animation.h"
#include "social/emojis/emoji_settings.h"
#include "wire/EmojiPackType.h"
#include "wire/wire_fwd.h"

class InAppPriceInfoView;
class SceneObject;
class UIManager;
class UiText;

// The looping animations below `root` (shown or not), for an initializer.
void CollectEmojiAnimations(SceneObject* root, EmojiAnimationsInitializer& into);

class EmojisPackView : public Component {
  REFLECTED;

 public:
  static constexpr const char* UseKey = "labelEmojiUse";
  static constexpr const char* InUseKey = "labelEmojiInUse";

  // Set from the template.
  Ref<SceneObject> useButton;
  Ref<UiText> usingLabel;
  Ref<SceneObject> emojisRoot;  // the EmojiAnimation faces

  Event<EmojisPackView*> Selected;

  void InitEmojis(std::optional<wire::EmojiPackType> pack, std::vector<EmojiData> data);
  void UpdateUsingState(bool inUse);
  // The use button's click (the template's `on_click`).
  void Select() { Selected.Fire(this); }

  std::optional<wire::EmojiPackType> PackType() const { return emojiPackType_; }
  const std::vector<EmojiData>& EmojiDataList() const { return emojiData_; }

  void Awake() override;
  void OnEnable() override;

 protected:
  EmojiAnimationsInitializer animations_;
  std::vector<EmojiData> emojiData_;
  std::optional<wire::EmojiPackType> emojiPackType_;
};

class InAppEmojisPackView : public EmojisPackView {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<InAppPriceInfoView> inAppPriceInfoView;
  Ref<SceneObject> openOfferButtons;  // its buttons open the purchase screen

  void Init(const Ptr<wire::PurchaseGood>& good, bool purchased);
  void UpdatePurchasedState(bool purchased);
  const Ptr<wire::PurchaseGood>& Good() const { return good_; }

  void Awake() override;
  // The offer button's click (the template's `on_click`): the purchase screen.
  void OpenOffer();

 private:
  Ptr<wire::PurchaseGood> good_;
};
