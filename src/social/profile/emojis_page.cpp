/*
 * Builds the emoji pack views once on awake, then keeps three things in step: the pack number
 * stored in the profile, the view marked as in use, and what each offer shows as bought. A choice
 * made on a view and the restoring of the stored one both go through Select, which writes the
 * number and moves the mark. The free pack's view is the first entry of the list, and the refresh
 * of the offers relies on that. Hiding the page sets a flag that the next enabling reads to
 * refresh and choose again.
 */
#include "social/profile/emojis_page.h"

#include "wire/PurchaseGood.h"
#include "wire/UniqueGoodType.h"

#include <algorithm>

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_layout.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/goods/purchase_goods_storage.h"
#include "social/emojis/emoji_settings.h"
#include "social/emojis/emojis_pack_view.h"

REFLECT(EmojisPage, ProfileTab, FIELD(packsLayout), FIELD(freePack), FIELD(shopPackTemplate));

namespace {

// The free pack's view has no pack type, so it is stored as FreePack, -1; another view is stored
// as its type's number.
int32_t StoredValueOf(const EmojisPackView& view) {
  return view.PackType() ? static_cast<int32_t>(*view.PackType()) : EmojisPage::FreePack;
}

}  // namespace

void EmojisPage::OnAwaked() {
  // Settings put in place before awake are kept.
  if (!packSettings) packSettings = EmojiPacksSettings::Load();
  Build();
}

void EmojisPage::Build() {
  built_ = true;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // The template itself stays hidden; AddPack shows copies of it.
  if (SceneObject* shop = shopPackTemplate ? shopPackTemplate->GameObject() : nullptr)
    shop->SetActive(false);
  freePack->InitEmojis(std::nullopt, packSettings->FreeEmojiSet()->emojis);
  freePack->UpdateUsingState(StoredPack() == FreePack);
  Watch(freePack.get());
  if (profile && profile->PurchasedEmojiPacks()) {
    for (wire::EmojiPackType pack : *profile->PurchasedEmojiPacks()) AddPack(pack, nullptr, true);
  }
  // The pack still for sale, as the shop offers it.
  Ptr<wire::PurchaseGood> good =
      goodsStorage ? goodsStorage->GetUniqueGoodByType(wire::UniqueGoodType::EMOJIS) : nullptr;
  if (good) {
    std::optional<wire::EmojiPackType> pack = EmojiPackGoods::PackOf(*good);
    const bool bought = profile && pack && profile->HasEmojiPack(pack);
    // An offer without prizes, or one from which no pack can be read, is logged and adds no view;
    // the rest of the page is still built.
    if (!good->Prizes() || good->Prizes()->Count() == 0 || !pack) {
      Log::Error(NoPrizesError);
    } else if (!bought) {
      // A pack already bought is shown above, without its offer.
      AddPack(pack, good, false);
    }
  }
  // Runs after the views are added, because it looks for the stored pack among them.
  SelectStoredPack();
  packsLayout->SetEnabled(emojiPacks_.size() > 1);
}

void EmojisPage::AddPack(std::optional<wire::EmojiPackType> pack,
                         const Ptr<wire::PurchaseGood>& good, bool purchased) {
  InAppEmojisPackView* original = shopPackTemplate.get();
  SceneObject* parent = packsLayout ? packsLayout->GameObject() : nullptr;
  if (!original || !parent) return;
  std::vector<EmojiData> emojis;
  try {
    // A pack whose emojis cannot be found is logged and skipped before anything is copied, so no
    // empty view is left in the layout.
    emojis = packSettings->GetEmojiSet(pack)->emojis;
  } catch (const std::invalid_argument& e) {
    Log::Error(e.what());
    return;
  }
  Ptr<SceneObject> copy = Instantiate(*original->GameObject(), parent);
  copy->SetActive(true);
  auto* view = copy->GetComponent<InAppEmojisPackView>();
  if (!view) return;
  view->Init(good, purchased);
  view->InitEmojis(pack, std::move(emojis));
  view->UpdateUsingState(pack && static_cast<int32_t>(*pack) == StoredPack());
  Watch(view);
}

void EmojisPage::Watch(EmojisPackView* view) {
  // The handler is registered with this page as its owner, which is what lets OnDestroy remove it.
  view->Selected += {this, [this](EmojisPackView* chosen) { Select(chosen); }};
  emojiPacks_.emplace_back(view);
}

int32_t EmojisPage::StoredPack() const {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->CrossSessionData ? profile->CrossSessionData->CurrentEmojiPack()
                                              : FreePack;
}

void EmojisPage::Select(EmojisPackView* view) {
  // Choosing the view already in use does nothing, which is why SelectStoredPack clears
  // lastUsingPack_ before it calls here.
  if (!view || view == lastUsingPack_.get()) return;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return;
  // The free pack has no type and so skips the purchase check. A pack not bought is logged and
  // leaves both the stored number and the mark as they were.
  if (view->PackType() && !profile->HasEmojiPack(view->PackType())) {
    Log::Error(NotPurchasedError);
    return;
  }
  profile->CrossSessionData->SetCurrentEmojiPack(StoredValueOf(*view));
  if (EmojisPackView* previous = lastUsingPack_.get()) previous->UpdateUsingState(false);
  view->UpdateUsingState(true);
  lastUsingPack_ = view;
}

void EmojisPage::SelectStoredPack() {
  const int32_t stored = StoredPack();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // What was in use is chosen anew; a pack the profile no longer has (or one this page does not
  // show) gives way to the free one.
  EmojisPackView* chosen = freePack.get();
  for (const Ref<EmojisPackView>& view : emojiPacks_) {
    // With 3 stored and pack 3 owned, the view of pack 3 is chosen. If the profile no longer has
    // it, the free view stays chosen and Select writes -1 over the 3.
    if (view && StoredValueOf(*view) == stored &&
        (!view->PackType() || (profile && profile->HasEmojiPack(view->PackType())))) {
      chosen = view.get();
      break;
    }
  }
  // Forgetting the view in use makes Select run in full even when the same view is chosen again,
  // so its mark, cleared just below, is set anew.
  lastUsingPack_ = nullptr;
  for (const Ref<EmojisPackView>& view : emojiPacks_)
    if (view) view->UpdateUsingState(false);
  Select(chosen);
}

void EmojisPage::OnEnabled() {
  // The first enabling after the build finds pageHide_ unset and leaves the freshly built views
  // alone.
  if (!built_ || !pageHide_) return;
  pageHide_ = false;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // A pack bought from its offer while the page was away now shows its use button.
  for (size_t i = 1; i < emojiPacks_.size(); ++i) {
    auto* shop = dynamic_cast<InAppEmojisPackView*>(emojiPacks_[i].get());
    if (shop && shop->Good())
      shop->UpdatePurchasedState(profile && profile->HasEmojiPack(shop->PackType()));
  }
  SelectStoredPack();
}

void EmojisPage::OnDisable() {
  ProfileTab::OnDisable();
  pageHide_ = true;
}

void EmojisPage::OnDestroy() {
  // The handlers capture this page, so they must be gone from the views before it is.
  for (const Ref<EmojisPackView>& view : emojiPacks_)
    if (EmojisPackView* v = view.get()) v->Selected.RemoveOwner(this);
  ProfileTab::OnDestroy();
}
