// Item cards on a screen: made from their templates into slots, filled by their Init calls,
// drawn by the software rasteriser (the picture lands beside the test binary).
#include "ui/items/item_cards.h"

#include <gtest/gtest.h>

#include "cars/cars.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/ui_test_fixture.h"
#include "wire/Car.h"
#include "wire/CarBooster.h"
#include "wire/CarClass.h"
#include "wire/Consumable.h"
#include "wire/Tier.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/WildCardType.h"

namespace {

// Opens one screen holding a row of eight numbered slots, makes item cards in them and reads the
// outcome back from the cards' child objects by path. A test asks Card for a card type and a slot
// number, calls Init or a setter on what it gets, then checks texts, colours and which children
// are switched on. The fixture has to write the screen's description before opening it, and cards
// are made only once the screen is shown. A second fixture builds on the first for the big cards,
// adding a car record and resizing the slots. The template cache is reached through static calls
// and is shared by the tests, so it is emptied around each one.
class CardsScreen : public ScreenController {
  REFLECTED;
};
REFLECT(CardsScreen, ScreenController);

class ItemCardsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    // Has to come before the first card is made, or a template cached by an earlier test could be
    // handed out here.
    AbstractItemSubcontroller::ClearPrefabCache();
    // Picture names are looked up under ui/, first with .svg added and then exactly as given. For
    // example, sprites/Main/Consumable-TIRE_PREP is tried as
    // ui/sprites/Main/Consumable-TIRE_PREP.svg, then without the ending. A name that already
    // carries its extension is found by the second try.
    resources_->Pictures().SetFileReader([](std::string_view name) {
      const std::string base = std::string("ui/") += name;
      if (auto bytes = Resources::LoadBytes(base + ".svg")) return bytes;
      return Resources::LoadBytes(base);
    });
    std::string slots;
    // The six leading spaces place each entry under the row's children key, so they must change
    // together with the text below. Eight slots of 216 and seven gaps of 12 take 1728 + 84 = 1812,
    // which fits the row's width of 1840.
    for (int i = 0; i < 8; ++i)
      slots += "      - {name: Slot-" + std::to_string(i) +
               ", components: {UiRect: {size: [216, 280]}}}\n";
    Write("test/Screen-Cards.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  UiPlate: {fill: backdrop}\n"
          "  CardsScreen: {}\n"
          "children:\n"
          "  - name: Row\n"
          "    components:\n"
          "      UiRect: {anchor: center, size: [1840, 300]}\n"
          "      UiLayout: {kind: row, gap: 12, align: center}\n"
          "    children:\n" +
              slots);
    screen_ = Ui().Open<CardsScreen>();
    // A fatal failure in SetUp keeps the test body from running, so no test works on a screen that
    // did not appear.
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
  }
  void TearDown() override {
    AbstractItemSubcontroller::ClearPrefabCache();
    UiScreensTest::TearDown();
  }
  SceneObject* Slot(int i) { return screen_->GameObject()->Find("Row/Slot-" + std::to_string(i)); }
  // A null card is recorded as a failure but still returned, so the calling test goes on unless it
  // asserts on the pointer itself.
  template <class T>
  T* Card(int slot) {
    T* card = AbstractItemSubcontroller::Create<T>(Slot(slot));
    EXPECT_NE(card, nullptr);
    return card;
  }
  // Counts the stars' own switches, so the result does not depend on whether the card or the Stars
  // object is itself visible.
  static int ActiveStars(SceneObject* card) {
    int n = 0;
    for (const auto& star : card->Find("Stars")->Children()) n += star->ActiveSelf() ? 1 : 0;
    return n;
  }
  static std::string Text(SceneObject* card, const char* path) {
    return card->Find(path)->GetComponent<UiText>()->text;
  }

  CardsScreen* screen_ = nullptr;
};

// Fills all eight slots, one card each, so the saved picture shows the whole set side by side.
TEST_F(ItemCardsTest, AllPrizeCardsDrawFromTheirTemplates) {
  auto* funds = Card<ItemSmallFundsSubcontroller>(0);
  funds->Init(25000);
  auto* coupons = Card<ItemSmallCouponSubcontroller>(1);
  coupons->Init(3);
  auto* consumable = Card<ItemSmallConsumableSubcontroller>(2);
  consumable->Init(wire::Consumable::TIRE_PREP, 4, false);
  auto* booster = Card<ItemSmallCarBoosterSubcontroller>(3);
  booster->Init(wire::CarBooster::NITRO_BOOST, 2, true);
  auto* blue = Card<ItemSmallWildCardSubcontroller>(4);
  blue->Init(wire::WildCardType::BLUEPRINT_BLUE, 1);
  auto* black = Card<ItemSmallWildCardSubcontroller>(5);
  black->Init(wire::WildCardType::BLUEPRINT_BLACK, 5);
  Card<ItemSmallRouletteSubcontroller>(6)->Init();
  Card<ItemSmallRealPrizeSubcontroller>(7)->Init();
  Frames(2);

  EXPECT_EQ(Text(funds->GameObject(), "Title"), "25000");
  EXPECT_EQ(Text(coupons->GameObject(), "Count"), "x3");
  EXPECT_EQ(Text(consumable->GameObject(), "Title"), "Tyre prep");
  EXPECT_EQ(consumable->GameObject()->Find("Icon")->GetComponent<UiPicture>()->Picture(),
            "sprites/Main/Consumable-TIRE_PREP");
  // The booster was given true as its last Init argument and the consumable false. The booster's
  // count is expected in red, the consumable's in white.
  EXPECT_EQ(Text(booster->GameObject(), "Title"), "Nitro boost");
  EXPECT_EQ(booster->GameObject()->Find("Count")->GetComponent<UiText>()->Color().rgba,
            0xFF0000FFu);
  EXPECT_EQ(consumable->GameObject()->Find("Count")->GetComponent<UiText>()->Color().rgba,
            0xFFFFFFFFu);
  // One wild card hides the count; five show it.
  EXPECT_FALSE(blue->GameObject()->Find("Count")->ActiveSelf());
  EXPECT_TRUE(black->GameObject()->Find("Count")->ActiveSelf());
  EXPECT_EQ(Text(black->GameObject(), "Count"), "x5");
  // The ground follows the wild card's kind.
  EXPECT_NE(blue->GameObject()->Find("Background")->GetComponent<UiPlate>()->Color().rgba,
            black->GameObject()->Find("Background")->GetComponent<UiPlate>()->Color().rgba);

  // The picture is only saved for a person to look at. Nothing compares it, so a change in looks
  // alone does not fail the test.
  ui::Image img = Render();
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_item_cards.png");
}

TEST_F(ItemCardsTest, CreateReusesTheCardInItsSlotAndCachesTheTemplate) {
  auto* first = Card<ItemSmallFundsSubcontroller>(0);
  // Asking for the same card type in an occupied slot must give back the same object, and the slot
  // must still have a single child.
  EXPECT_EQ(Card<ItemSmallFundsSubcontroller>(0), first);
  EXPECT_EQ(Slot(0)->ChildCount(), 1);
  // The first pointer is still held while the second is loaded, so equal addresses mean one shared
  // template and not memory that was used again.
  Ptr<Template> a = AbstractItemSubcontroller::LoadPrefab("Element-Toolkit-Item-Small-Funds",
                                                          "ItemSmallFundsSubcontroller");
  Ptr<Template> b = AbstractItemSubcontroller::LoadPrefab("Element-Toolkit-Item-Small-Funds",
                                                          "ItemSmallFundsSubcontroller");
  EXPECT_EQ(a.get(), b.get());
  // A type without a template makes nothing.
  EXPECT_EQ(AbstractItemSubcontroller::CreateOfType(CardsScreen::StaticType(), Slot(1), false),
            nullptr);
  // Fitting stretches the card over its slot.
  auto* fitted = AbstractItemSubcontroller::Create<ItemSmallCouponSubcontroller>(Slot(2), true);
  EXPECT_EQ(fitted->GameObject()->GetComponent<UiRect>()->anchor, Anchor::stretch);
}

TEST_F(ItemCardsTest, RarityIsClampedAndStarsFollowTheirCount) {
  auto* card = Card<ItemSmallWildCardSubcontroller>(0);
  auto* ground = card->GameObject()->Find("Background")->GetComponent<UiPlate>();
  // Pairs a rarity with the index expected in backgroundColors. Values are clamped to 0 through 3,
  // so -1 takes entry 0, while 4 and 99 take entry 3.
  struct Case {
    int rarity;
    size_t pair;
  } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {99, 3}};
  // One card serves every case, so each call must also replace the colour left by the one before.
  for (const Case& c : cases) {
    card->SetBackground(c.rarity);
    EXPECT_EQ(ground->Color().rgba, card->backgroundColors[c.pair].ColorBackground.rgba)
        << c.rarity;
  }
  auto* stars = card->GameObject()->Find("Stars");
  card->starsLayout = stars->GetComponent<ToolkitLayout>();
  // The template has three stars to show, so asking for 7 lights 3.
  for (auto [count, shown] : {std::pair{0, 0}, {2, 2}, {3, 3}, {7, 3}}) {
    card->SetStars(count);
    EXPECT_EQ(ActiveStars(card->GameObject()), shown) << count;
  }
  // The last case left three stars lit. If SetStars(1) acted without a layout, the count would
  // drop to 1, so a count of 3 shows that the call did nothing.
  card->starsLayout = nullptr;
  card->SetStars(1);  // no layout: nothing changes
  EXPECT_EQ(ActiveStars(card->GameObject()), 3);
}

TEST_F(ItemCardsTest, LogosAndLocksShowOnlyWhatIsAsked) {
  auto* card = Card<ItemSmallFundsSubcontroller>(0);
  SceneObject* logos = SceneObject::Create("Logos", card->GameObject()).get();
  SceneObject* dec = SceneObject::Create("DEC-logo", logos).get();
  SceneObject* ep = SceneObject::Create("EP-logo", logos).get();
  // The name is matched to a child called by that name plus -logo, so EP picks EP-logo and
  // switches its sibling off.
  AbstractItemSubcontroller::ApplyManufacturerLogo(logos, "EP");
  EXPECT_TRUE(logos->ActiveSelf());
  EXPECT_FALSE(dec->ActiveSelf());
  EXPECT_TRUE(ep->ActiveSelf());
  // An unknown name must also put away the EP logo lit just before, while the parent stays on.
  AbstractItemSubcontroller::ApplyManufacturerLogo(logos, "Nobody");
  EXPECT_TRUE(logos->ActiveSelf());
  EXPECT_FALSE(dec->ActiveSelf() || ep->ActiveSelf());
  AbstractItemSubcontroller::ApplyManufacturerLogo(logos, "");
  EXPECT_FALSE(logos->ActiveSelf());
  EXPECT_EQ(AbstractItemSubcontroller::GetSuspensionManufacturerLogo(std::nullopt), "Drift-Icon");

  SceneObject* lock = card->GameObject()->Find("Lock");
  card->SetLock(false, false, false);
  EXPECT_FALSE(lock->ActiveSelf());
  // With the second flag alone, the lock comes on and, of its three marks, just Upgrade does.
  card->SetLock(false, true, false);
  EXPECT_TRUE(lock->ActiveSelf());
  EXPECT_FALSE(lock->Find("Sale")->ActiveSelf());
  EXPECT_TRUE(lock->Find("Upgrade")->ActiveSelf());
  EXPECT_FALSE(lock->Find("Reroll")->ActiveSelf());
}

class BigItemCardsTest : public ItemCardsTest {
 protected:
  void SetUp() override {
    ItemCardsTest::SetUp();
    // The improver cards below are given car id 7, so this record must be in the settings before
    // their Init runs.
    auto record = New<wire::Car>();
    record->SetId(7);
    record->SetBrandId(1);
    record->SetModelShort("Vyrex GT");
    record->SetCls(wire::CarClass::STREET_RACER);
    record->SetTier(wire::Tier::STREET);
    DependencyInjector::Resolve<Settings>()->Cars()->AddCar(New<Cars::Car>(record));
    // Five big slots, scaled to fit the screen.
    for (int i = 0; i < 8; ++i) {
      // The five slots left on take 5 * 420 + 4 * 12 = 2148 across, about 1826 once scaled by
      // 0.85.
      if (i >= 5) Slot(i)->SetActive(false);
      Slot(i)->GetComponent<UiRect>()->SetSize({420, 560});
    }
    screen_->GameObject()->Find("Row")->GetComponent<UiRect>()->SetScale({0.85f, 0.85f});
  }
};

TEST_F(BigItemCardsTest, ImproverCardsByKind) {
  using T = wire::UpgradeBlueprintImproverType;
  // The from and to fields are the numbers of lit stars expected on the two sides of the upgrade
  // footer. The modify case shows the redraw footer instead, so its zeros are never compared.
  struct Case {
    T type;
    std::string description;
    int from, to;
    bool upgrade, universal;
  } cases[] = {
      {T::UPGRADE_1, "labelNewMechanicUpgadeToYellow", 1, 2, true, false},
      {T::UNIVERSAL_UPGRADE_2, "labelNewMechanicUpgadeToBlack", 2, 3, true, true},
      {T::MODIFY_3, "labelNewMechanicRerollBlueprint", 0, 0, false, false},
  };
  int slot = 0;
  for (const Case& c : cases) {
    // The counter runs on past the loop: slots 0 to 2 go to the cases, 3 to the small card and 4
    // to the wild card, which uses up the slots left on.
    auto* card = Card<ItemBigImproverSubcontroller>(slot++);
    ASSERT_NE(card, nullptr);
    card->Init(7, c.type, true);
    SceneObject* o = card->GameObject();
    EXPECT_EQ(Text(o, "Description"), Localize(c.description));
    EXPECT_EQ(o->Find("Footer-Upgrade")->ActiveSelf(), c.upgrade);
    EXPECT_EQ(o->Find("Footer-Redraw")->ActiveSelf(), !c.upgrade);
    EXPECT_EQ(o->Find("Icon-Upgrade")->ActiveSelf(), c.upgrade);
    if (c.upgrade) {
      int from = 0, to = 0;
      // Each switch adds 0 or 1, so the sum is the number of lit stars.
      for (const auto& s : o->Find("Footer-Upgrade/From")->Children()) from += s->ActiveSelf();
      for (const auto& s : o->Find("Footer-Upgrade/To")->Children()) to += s->ActiveSelf();
      EXPECT_EQ(from, c.from);
      EXPECT_EQ(to, c.to);
    }
    // A universal improver belongs to no single car: its Universal object replaces Car, and the
    // brand picture is left unset.
    EXPECT_EQ(o->Find("Universal")->ActiveSelf(), c.universal);
    EXPECT_EQ(o->Find("Car")->ActiveSelf(), !c.universal);
    EXPECT_EQ(o->Find("Brand")->GetComponent<UiPicture>()->Picture().empty(), c.universal);
    EXPECT_TRUE(o->Find("Lock")->ActiveSelf());  // the sale lock
  }
  auto* small = Card<ItemSmallImproverSubcontroller>(slot++);
  small->Init(7, T::UNIVERSAL_MODIFY_1, true);
  EXPECT_EQ(Text(small->GameObject(), "Title"), "ANY CAR");
  EXPECT_EQ(Text(small->GameObject(), "Subtitle"), Localize("labelNewMechanicModifierName"));
  // The big cards were also given true as the last argument and show their lock, but the small
  // card keeps its own off.
  EXPECT_FALSE(small->GameObject()->Find("Lock")->ActiveSelf());

  auto* wild = Card<ItemBigWildCardSubcontroller>(slot++);
  // With a category given, the category header takes the place of the title.
  wild->Init(wire::WildCardType::BLUEPRINT_YELLOW, wire::UpgradeCategory::NITRO, std::nullopt);
  EXPECT_FALSE(wild->GameObject()->Find("Title")->ActiveSelf());
  EXPECT_TRUE(wild->GameObject()->Find("CategoryHeader")->ActiveSelf());
  EXPECT_EQ(Text(wild->GameObject(), "CategoryHeader/Unit"), "");
  EXPECT_EQ(Text(wild->GameObject(), "Description"), Localize("labelCreateYellow"));
  EXPECT_EQ(ActiveStars(wild->GameObject()), 2);

  Frames(2);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_item_cards_big.png");
}

}  // namespace
