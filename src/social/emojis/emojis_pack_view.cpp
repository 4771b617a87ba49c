/*
 * Gathers the emoji animations below a view, hands them the pack's pictures and plays them, and
 * switches the label and buttons beside them. Data and waking may come in either order: InitEmojis
 * keeps the data in emojiData_, and Awake gathers the animations afresh and fills them from there.
 * The in-app view adds a good to this, and its purchased state decides which of its two button
 * groups shows.
 */
#include "social/emojis/emojis_pack_view.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/goods/in_app_price_info_view.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/PurchaseGood.h"

REFLECT(EmojisPackView, Component, FIELD(useButton), FIELD(usingLabel), FIELD(emojisRoot),
        METHOD(Select));
REFLECT(InAppEmojisPackView, EmojisPackView, FIELD(inAppPriceInfoView), FIELD(openOfferButtons),
        METHOD(OpenOffer));

// Clearing first keeps a repeated call from listing an animation twice, and leaves the list empty
// for a null root.
void CollectEmojiAnimations(SceneObject* root, EmojiAnimationsInitializer& into) {
  into.emojisAnimations.clear();
  if (!root) return;
  for (EmojiAnimation* animation : root->GetComponentsInChildren<EmojiAnimation>(true))
    into.emojisAnimations.emplace_back(animation);
}

void EmojisPackView::Awake() {
  CollectEmojiAnimations(emojisRoot ? emojisRoot.get() : GameObject(), animations_);
  // A page may fill the view before it wakes (a copy made while its page is being built).
  if (!emojiData_.empty()) animations_.Init(emojiData_);
}

void EmojisPackView::OnEnable() {
  animations_.Play();
}

void EmojisPackView::InitEmojis(std::optional<wire::EmojiPackType> pack,
                                std::vector<EmojiData> data) {
  emojiPackType_ = pack;
  emojiData_ = std::move(data);
  // The list is still empty when this runs before Awake, so it is gathered here; later calls reuse
  // what was found.
  if (animations_.emojisAnimations.empty())
    CollectEmojiAnimations(emojisRoot ? emojisRoot.get() : GameObject(), animations_);
  animations_.Init(emojiData_);
  animations_.Play();
}

void EmojisPackView::UpdateUsingState(bool inUse) {
  usingLabel->SetText(Localize(inUse ? InUseKey : UseKey));
}

void InAppEmojisPackView::Awake() {
  EmojisPackView::Awake();
  DependencyInjector::InjectObject(*this);
}

void InAppEmojisPackView::Init(const Ptr<wire::PurchaseGood>& good, bool purchased) {
  good_ = good;
  UpdatePurchasedState(purchased);
  inAppPriceInfoView->Init(good);
}

void InAppEmojisPackView::UpdatePurchasedState(bool purchased) {
  useButton->SetActive(purchased);
  openOfferButtons->SetActive(!purchased);
}

void InAppEmojisPackView::OpenOffer() {
  if (!uiManager) return;
  // The screen gets the good from Init and the pictures from InitEmojis, so both have to run
  // before an offer is opened.
  if (auto* screen = uiManager->OpenOverlay<PurchasingEmojiPackScreen>())
    screen->Init(good_, emojiData_);
}
