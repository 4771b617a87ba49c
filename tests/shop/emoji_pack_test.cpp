// Emoji packs in the shop as a player meets them: the pack's tile with its playing faces and
// price, the purchase screen its offer opens, the purchase that puts the pack in use, and the
// pack views of the emojis page.
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/screens/purchase_celebration_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/recording_client.h"
#include "social/emojis/emojis_pack_view.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "wire/EmojiPackType.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseNotifyRequestV2.h"
#include "wire/PurchaseNotifyResponseV2.h"
#include "wire/PurchaseRequestV2.h"
#include "wire/PurchaseResponseV2.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/UniqueGoodType.h"

namespace {

using wire::Operation;

Ptr<wire::PurchaseGood> PackGood(bool storePrice) {
  auto good = New<wire::PurchaseGood>();
  good->SetId("emoji-pack-1");
  good->SetUniqueGoodType(wire::UniqueGoodType::EMOJIS);
  auto price = New<wire::GoodPrice>();
  if (storePrice) {
    price->SetSku("store.emoji1");
    price->SetPriceInDollars(1990);
  } else {
    auto premium = New<wire::Price>();
    premium->SetPremiumAmount(150);
    price->SetPrice(premium);
  }
  good->SetPrice(price);
  auto prize = New<wire::Prize>();
  prize->SetEmojiPackType(wire::EmojiPackType::EMOJI_PACK_1);
  auto entry = New<wire::GoodPrize>();
  entry->SetPrize(prize);
  auto prizes = New<List<Ptr<wire::GoodPrize>>>();
  prizes->Add(entry);
  good->SetPrizes(prizes);
  return good;
}

class EmojiPackTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    CopyGameFolder("shop");
    fs::copy_file(ui::testing::SourceDir() + "/assets/Emojis.yaml", root_ / "Emojis.yaml");
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    settings_->Profile()->Thrift()->SetPremiumFunds(500);
    client_ = shop_testing::RecordingClient::Install();
    Ui();
  }
  void TearDown() override {
    client_->sent.clear();  // the recorded callbacks hold the client
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }
  EmojiPackProductTile* BuildTile(const Ptr<wire::PurchaseGood>& good) {
    product_ = New<ShopScrollProductEmojiPack>("EmojiPacks", good, glm::vec2{480, 640});
    auto* tile = static_cast<EmojiPackProductTile*>(product_->Build(Ui().Root()->Find("Canvas")));
    EXPECT_TRUE(tile);
    return tile;
  }
  static std::string Text(const Ref<UiText>& label) { return label ? label->Text() : "<none>"; }
  static std::vector<EmojiAnimation*> Faces(SceneObject* root) {
    return root->GetComponentsInChildren<EmojiAnimation>(true);
  }

  Ptr<Settings> settings_;
  Ptr<shop_testing::RecordingClient> client_;
  Ptr<ShopScrollProductEmojiPack> product_;
};

TEST_F(EmojiPackTest, TheTileShowsThePacksFacesPlayingAndItsPrice) {
  EmojiPackProductTile* tile = BuildTile(PackGood(true));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->ElementName(), "EmojiPack");
  EXPECT_EQ(tile->RectTransform()->Size(), glm::vec2(480, 640));
  // The faces are those of the good's pack, not the free set.
  ASSERT_EQ(tile->EmojiDataList().size(), 5u);
  EXPECT_EQ(tile->EmojiDataList()[0].icon, "emoticon-cool");
  EXPECT_EQ(Text(tile->inAppPriceInfoView->priceText), "$1.99");
  std::vector<EmojiAnimation*> faces = Faces(tile->GameObject());
  ASSERT_EQ(faces.size(), 5u);
  Frames(20);
  EXPECT_GT(faces[0]->FrameIndex(), 0u);  // playing
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/emoji_pack_tile.png");

  // A game-currency price shows its amount; a good is required.
  EXPECT_NE(Text(BuildTile(PackGood(false))->inAppPriceInfoView->priceText).find("150"),
            std::string::npos);
  try {
    tile->Init(nullptr);
    FAIL() << "a null good was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Emoji Purchase Good is null!");
  }
  // On the celebration the offer is gone and the faces still play.
  tile->InitCelebrationState(PackGood(true));
  EXPECT_FALSE(tile->openOfferButtons->ActiveSelf());
}

// A pack sold for gold shows its gold price on a button it stands out from, in the shop's
// strip and on the profile's emojis page alike.
TEST_F(EmojiPackTest, AGoldPriceReadsOnItsOfferButton) {
  CopyGameFolder("profile");
  for (const char* name :
       {"shop/Products/Element-ProductTile-EmojiPack", "profile/Element-EmojiPack"}) {
    SCOPED_TRACE(name);
    Ptr<SceneObject> view = Resources::LoadTemplate(name)->Instantiate(Ui().Root()->Find("Canvas"));
    ASSERT_TRUE(view);
    SceneObject* offer = view->Find("Offer");
    ASSERT_TRUE(offer);
    offer->SetActive(true);
    if (SceneObject* use = view->Find("Button-Use")) use->SetActive(false);
    auto* price = offer->GetComponentInChildren<InAppPriceInfoView>();
    ASSERT_TRUE(price);
    price->Init(PackGood(false));
    Frames(2);
    const ui::Image image = Render();
    const ui::Rect button = offer->GetComponent<UiRect>()->WorldRect();
    const float scale = Ui().Canvas()->Scale();
    int gold = 0, all = 0;
    for (int y = static_cast<int>(button.y0 * scale); y < static_cast<int>(button.y1 * scale); ++y)
      for (int x = static_cast<int>(button.x0 * scale); x < static_cast<int>(button.x1 * scale);
           ++x) {
        const uint32_t p = image.At(x, y);
        const int r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
        ++all;
        gold += r > 0xC0 && g > 0x90 && b < 0x70;
      }
    ASSERT_GT(all, 0);
    // The gold of the price and its mark is a small part of the button; the rest is not gold.
    EXPECT_LT(gold * 100 / all, 40);
    Destroy(view.get());
    Frames(1);
  }
}

// On the purchase screen the price stands on the lime go button, where the look writes ink: its
// gold mark and figure would not read there.
TEST_F(EmojiPackTest, AGoldPriceOnThePurchaseScreensGoButtonIsInk) {
  EmojiPackProductTile* tile = BuildTile(PackGood(false));
  ASSERT_TRUE(tile);
  Frames(2);
  Click(tile->openOfferButtons.get());
  PurchasingEmojiPackScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<PurchasingEmojiPackScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  tile->GameObject()->SetActive(false);  // the strip's stand-in lies over the screens
  Frames(10);
  UiText* price = screen->inAppPriceInfoView->priceText.get();
  ASSERT_TRUE(price);
  EXPECT_NE(price->Text().find("150"), std::string::npos);
  const ui::Image image = Render();
  const ui::Rect button = screen->purchaseButton->GetComponent<UiRect>()->WorldRect();
  const float scale = Ui().Canvas()->Scale();
  int gold = 0;
  for (int y = static_cast<int>(button.y0 * scale); y < static_cast<int>(button.y1 * scale); ++y)
    for (int x = static_cast<int>(button.x0 * scale); x < static_cast<int>(button.x1 * scale);
         ++x) {
      const uint32_t p = image.At(x, y);
      const int r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
      gold += r > 0xC0 && g > 0x90 && g < 0xD0 && b < 0x70;
    }
  EXPECT_LT(gold, 20) << "gold pixels on the go button";
}

TEST_F(EmojiPackTest, BuyingFromTheOfferPutsThePackInUseAndClosesTheScreen) {
  EmojiPackProductTile* tile = BuildTile(PackGood(true));
  ASSERT_TRUE(tile);
  Frames(2);
  ASSERT_EQ(settings_->Profile()->CrossSessionData->CurrentEmojiPack(), -1);
  Click(tile->openOfferButtons.get());
  PurchasingEmojiPackScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<PurchasingEmojiPackScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(screen->Good()->Id(), "emoji-pack-1");
  EXPECT_EQ(Text(screen->inAppPriceInfoView->priceText), "$1.99");
  std::vector<EmojiAnimation*> faces = Faces(screen->GameObject());
  ASSERT_EQ(faces.size(), 5u);
  // The pack's own sad face, whichever of its frames is showing.
  const std::string sad = faces[4]->emojiIcon->Picture();
  EXPECT_TRUE(sad == "thumb-down" || sad == "heart-broken") << sad;
  tile->GameObject()->SetActive(false);  // the strip's stand-in lies over the screens
  Frames(10);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/emoji_pack_purchase.png");

  Click(screen->purchaseButton.get());
  ASSERT_TRUE(Until([&] { return client_->Count(Operation::PURCHASE_NOTIFY_V2) == 1; }));
  EXPECT_EQ(client_->Last<wire::PurchaseNotifyRequestV2>(Operation::PURCHASE_NOTIFY_V2)->Good(),
            screen->Good());
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());
  ASSERT_EQ(client_->Count(Operation::PURCHASE_V2), 1u);
  client_->Answer(New<wire::PurchaseResponseV2>());
  PurchaseCelebrationScreen* celebration = nullptr;
  ASSERT_TRUE(Until([&] {
    celebration = Ui().GetScreen<PurchaseCelebrationScreen>();
    return celebration && celebration->Shown();
  }));
  // The pack celebrates with its own tile, its faces and no offer buttons.
  auto* bought = celebration->productTileRoot->GetComponentInChildren<EmojiPackProductTile>();
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(bought->Good(), screen->Good());
  EXPECT_FALSE(bought->openOfferButtons->ActiveSelf());
  // The caption says where the pack is: in use on the profile, not in the garage or storage.
  Frames(2);
  auto* subtitle = celebration->GameObject()->Find("Subtitle")->GetComponent<UiText>();
  EXPECT_EQ(subtitle->Text(), Localize(PurchaseCelebrationScreen::EmojiPackSubtitleKey));
  EXPECT_EQ(subtitle->Text().find("garage"), std::string::npos);
  // The card stands under the caption and above the screen's bottom edge.
  const ui::Rect card = bought->RectTransform()->WorldRect();
  const ui::Rect caption =
      celebration->GameObject()->Find("Subtitle")->GetComponent<UiRect>()->WorldRect();
  const ui::Rect whole = celebration->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_GE(card.y0, caption.y1);
  EXPECT_LE(card.y1, whole.y1);
  Click(celebration->okBtn.get());
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchasingEmojiPackScreen>(); }));
  EXPECT_EQ(settings_->Profile()->CrossSessionData->CurrentEmojiPack(),
            static_cast<int32_t>(wire::EmojiPackType::EMOJI_PACK_1));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// After the celebration the lobby hands out what the purchase settled (here a season's prize and
// a stage's) while the offer waits for the purchase to end. The bought pack's offer must not stand
// on screen again between those popups: a Return carried from a prize onto its ringed buy button
// paid for the pack a second time.
TEST_F(EmojiPackTest, ABoughtPacksOfferNeverComesBackBetweenTheRewardsThatFollow) {
  namespace fs = std::filesystem;
  CopyGameFolder("rewards");
  auto* screen = Ui().OpenOverlay<PurchasingEmojiPackScreen>();
  ASSERT_TRUE(screen);
  screen->Init(PackGood(false), {});
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  auto season = New<wire::SeasonStats>();
  season->SetSeasonNumber(3);
  season->SetRank(9);
  auto award = New<wire::PrizeAwardResult>();
  auto prize = New<wire::Prize>();
  prize->SetFunds(500);
  award->SetFullPrize(prize);
  season->SetPrizeAwardResult(award);
  settings_->Profile()->SeasonReward = season;
  auto stage = New<wire::SeasonStageStats>();
  stage->SetRank(4);
  stage->SetPrizeAwardResult(award);
  settings_->Profile()->SeasonDragStageReward = stage;

  const auto returnKey = [&] { Tap(SDL_SCANCODE_RETURN, SDLK_RETURN); };
  returnKey();  // the keys show their ring on the buy button
  returnKey();  // and buy
  ASSERT_TRUE(Until([&] { return client_->Count(Operation::PURCHASE_NOTIFY_V2) == 1; }));
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());
  ASSERT_EQ(client_->Count(Operation::PURCHASE_V2), 1u);
  client_->Answer(New<wire::PurchaseResponseV2>());
  auto* celebration = WaitShown<PurchaseCelebrationScreen>();
  ASSERT_TRUE(celebration);
  // Through the celebration and the prizes by Return, watching the offer all along; a player who
  // meets it again presses on.
  bool offerBack = false;
  for (int i = 0; i < 12 && Ui().GetScreen<PurchasingEmojiPackScreen>(); ++i) {
    returnKey();
    for (int f = 0; f < 40; ++f) {
      Frame();
      auto* offer = Ui().GetScreen<PurchasingEmojiPackScreen>();
      if (offer && offer->Shown() && Ui().ActiveScreen() == offer && Ui().IsInputEnabled()) {
        offerBack = true;
        returnKey();
        returnKey();
        break;
      }
    }
  }
  EXPECT_FALSE(offerBack);
  EXPECT_EQ(client_->Count(Operation::PURCHASE_NOTIFY_V2), 1u);
  EXPECT_EQ(client_->Count(Operation::PURCHASE_V2), 1u);
  EXPECT_EQ(Ui().GetScreen<PurchasingEmojiPackScreen>(), nullptr);
  EXPECT_EQ(settings_->Profile()->SeasonReward, nullptr);  // both prizes were shown
  EXPECT_EQ(settings_->Profile()->SeasonDragStageReward, nullptr);
  EXPECT_EQ(settings_->Profile()->CrossSessionData->CurrentEmojiPack(),
            static_cast<int32_t>(wire::EmojiPackType::EMOJI_PACK_1));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(EmojiPackTest, ClosingThePurchaseScreenBuysNothing) {
  auto* screen = Ui().OpenOverlay<PurchasingEmojiPackScreen>();
  ASSERT_TRUE(screen);
  EXPECT_THROW(screen->Init(nullptr, {}), std::invalid_argument);
  screen->Init(PackGood(false), {});
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  Click(screen->closeButton.get());
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchasingEmojiPackScreen>(); }));
  EXPECT_TRUE(client_->sent.empty());
  EXPECT_EQ(settings_->Profile()->CrossSessionData->CurrentEmojiPack(), -1);
}

TEST_F(EmojiPackTest, APackViewSwitchesBetweenUseAndOfferAndSaysWhetherItIsInUse) {
  Write("test/pack_view.yaml", R"(components:
  UiRect: {size: [400, 300]}
  InAppEmojisPackView: {useButton: Use, usingLabel: Use/Label, emojisRoot: Faces, openOfferButtons: Offer, inAppPriceInfoView: Offer/Price}
children:
  - name: Faces
    children:
      - {name: Fun, components: {UiRect: {size: [80, 80]}, UiPicture: {}, EmojiAnimation: {smileType: Fun, emojiIcon: .}}}
  - {name: Use, on_click: Select, components: {UiRect: {size: [200, 80]}, UiButton: {}}, children: [{name: Label, components: {UiRect: {size: [200, 80]}, UiText: {}}}]}
  - {name: Offer, on_click: OpenOffer, components: {UiRect: {size: [200, 80]}, UiButton: {}}, children: [{name: Price, components: {UiRect: {size: [200, 80]}, UiText: {}, InAppPriceInfoView: {priceText: .}}}]}
)");
  Ptr<SceneObject> object =
      Resources::LoadTemplate("test/pack_view")->Instantiate(Ui().Root()->Find("Canvas"));
  auto* view = object->GetComponent<InAppEmojisPackView>();
  ASSERT_TRUE(view);
  int selected = 0;
  view->Selected += {view, [&](EmojisPackView* v) { selected += v == view; }};

  view->Init(PackGood(true), false);
  EXPECT_FALSE(view->useButton->ActiveSelf());
  EXPECT_TRUE(view->openOfferButtons->ActiveSelf());
  EXPECT_EQ(Text(view->inAppPriceInfoView->priceText), "$1.99");
  view->UpdatePurchasedState(true);
  EXPECT_TRUE(view->useButton->ActiveSelf());
  EXPECT_FALSE(view->openOfferButtons->ActiveSelf());

  Ptr<EmojiPacksSettings> packs = EmojiPacksSettings::Load();
  view->InitEmojis(wire::EmojiPackType::EMOJI_PACK_1,
                   packs->GetEmojiSet(wire::EmojiPackType::EMOJI_PACK_1)->emojis);
  EXPECT_EQ(object->Find("Faces/Fun")->GetComponent<UiPicture>()->Picture(), "emoticon-cool");
  view->UpdateUsingState(true);
  EXPECT_EQ(Text(view->usingLabel), Localize(EmojisPackView::InUseKey));
  view->UpdateUsingState(false);
  EXPECT_EQ(Text(view->usingLabel), Localize(EmojisPackView::UseKey));
  Frames(2);
  Click(view->useButton.get());
  Frames(2);
  EXPECT_EQ(selected, 1);
}

}  // namespace
