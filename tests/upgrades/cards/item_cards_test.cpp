// Item cards on a screen: made from their templates into slots, filled by their Init calls,
// drawn by the software rasteriser (the picture lands beside the test binary).
#include "upgrades/cards/item_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "career/class_badges.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "offline/shop/offline_shop_builders.h"
#include "platform/preference_store.h"
#include "platform/temp_folder.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/settings.h"
#include "ui/contrast.h"
#include "ui/layout/toolkit_layout.h"
#include "ui/screens/screen_controller.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_test_fixture.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/cards/suspension_cards.h"
#include "upgrades/model/upgrade_fixtures.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/CarBooster.h"
#include "wire/CarClass.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/PrizeCar.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningAttributes.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/SyncResponse.h"
#include "wire/Tier.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"
#include "wire/WildCardType.h"
#include "wire/network_common_constants.h"

namespace {

using ui::testing::Contrast;

// Builds item cards from their templates into the slots of a test screen, fills them through Init
// and checks the result both as scene objects and as rendered pixels. Three fixtures build on each
// other: the first opens the screen with eight small slots, the second enlarges five of them and
// adds car 7, the third adds car 8 and a preference store of its own. Prices, cars and options
// have to be in place before the Init that reads them. Text and active flags are read straight
// after Init, while sizes, glyphs and pixels need frames or a render first. Many tests also save
// their picture beside the test binary.
class CardsScreen : public ScreenController {
  REFLECTED;
};
REFLECT(CardsScreen, ScreenController);

class ItemCardsTest : public ui::testing::UiScreensTest {
 protected:
  // The eight slots fit the row: 8 * 216 + 7 * 12 = 1812 of its 1840 units. A wider slot or gap
  // would make the row overflow.
  void SetUp() override {
    UiScreensTest::SetUp();
    // The template cache outlives a single test, so it is cleared here and again in TearDown.
    // Without that a card could be built from a template another test had loaded.
    AbstractItemSubcontroller::ClearPrefabCache();
    // A picture's name is tried with .svg added and then as it stands, which serves names that
    // already carry their extension.
    resources_->Pictures().SetFileReader([](std::string_view name) {
      // The name is a string_view, which operator+ does not join to a string before C++26, so +=
      // on the temporary does it.
      const std::string base = std::string("ui/") += name;
      if (auto bytes = Resources::LoadBytes(base + ".svg")) return bytes;
      return Resources::LoadBytes(base);
    });
    std::string slots;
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
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
  }
  void TearDown() override {
    AbstractItemSubcontroller::ClearPrefabCache();
    UiScreensTest::TearDown();
  }
  SceneObject* Slot(int i) { return screen_->GameObject()->Find("Row/Slot-" + std::to_string(i)); }
  // A missing card is reported with EXPECT because ASSERT returns without a value and so works
  // only in void functions. The caller still gets the null pointer, and some tests check it again
  // before using it.
  template <class T>
  T* Card(int slot) {
    T* card = AbstractItemSubcontroller::Create<T>(Slot(slot));
    EXPECT_NE(card, nullptr);
    return card;
  }
  // Counts the stars by their own flag, so the result does not depend on whether the card or one
  // of its parents is hidden.
  static int ActiveStars(SceneObject* card) {
    int n = 0;
    for (const auto& star : card->Find("Stars")->Children()) n += star->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Reads the string as it was set, before the text's type turns it into capitals for drawing.
  // What is drawn has to be read from the mesh instead. The path must exist and carry a UiText,
  // since neither step is checked for null.
  static std::string Text(SceneObject* card, const char* path) {
    return card->Find(path)->GetComponent<UiText>()->text;
  }

  CardsScreen* screen_ = nullptr;
};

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
  EXPECT_EQ(Text(booster->GameObject(), "Title"), "Nitro boost");
  // The booster's last argument is true and its count is red; the consumable's is false and its
  // count stays white. The colours are written as RGBA, with the opacity in the lowest byte.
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

  ui::Image img = Render();
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_item_cards.png");

  // The name band covers the card's ground whole: no pixel of it shows the ground's own
  // colour (read just above the band, left of the streaks), as a stray dot would.
  const float scale = Ui().Canvas()->Scale();
  // Each of the eight slots holds one card by now, which is why the slot's first child is taken as
  // the card without a check.
  for (int slot = 0; slot < 8; ++slot) {
    SceneObject* card = Slot(slot)->Children().front().get();
    const ui::Rect band = card->Find("Band")->GetComponent<UiRect>()->WorldRect();
    // Rounding up and adding one pixel, with one pixel taken off at the far side, keeps the scan
    // off the band's edges. Pixels there can mix the band's colour with the ground's and are no
    // strays.
    const int x0 = static_cast<int>(std::ceil(band.x0 * scale)) + 1;
    const int y0 = static_cast<int>(std::ceil(band.y0 * scale)) + 1;
    // The ground's colour is read 4 pixels to the right of the scan's corner and 6 above it,
    // outside the band. Setting the lowest byte on both sides of the comparison leaves opacity out
    // of it.
    const uint32_t ground = img.At(x0 + 4, y0 - 6) | 0xFF;
    int stray = 0;
    for (int y = y0; y < static_cast<int>(band.y1 * scale) - 1; ++y)
      for (int x = x0; x < static_cast<int>(band.x1 * scale) - 1; ++x)
        stray += (img.At(x, y) | 0xFF) == ground;
    EXPECT_EQ(stray, 0) << card->Name() << "'s band shows its ground, " << std::hex << ground;
  }
}

// A count reads "x4" as drawn, as the prize box's own badge does: the value type's capitals
// must not turn it into "X4".
TEST_F(ItemCardsTest, CountsDrawWithASmallX) {
  auto* consumable = Card<ItemSmallConsumableSubcontroller>(0);
  consumable->Init(wire::Consumable::ENGINE_UPGRADE_KIT, 4, false);
  auto* booster = Card<ItemSmallCarBoosterSubcontroller>(1);
  booster->Init(wire::CarBooster::POWER_BOOST, 2, false);
  auto* wild = Card<ItemSmallWildCardSubcontroller>(2);
  wild->Init(wire::WildCardType::BLUEPRINT_YELLOW, 3);
  auto* coupons = Card<ItemSmallCouponSubcontroller>(3);
  coupons->Init(5);
  Frames(2);
  // The glyphs are read from the laid out mesh, so the texts have to be drawn before the loop
  // below.
  Render();

  for (AbstractItemSubcontroller* card :
       std::initializer_list<AbstractItemSubcontroller*>{consumable, booster, wild, coupons}) {
    // The mesh is what shows the capitals: the text itself reads x4 whether or not the type draws
    // it as X4.
    const text::TextMesh& mesh = card->GameObject()->Find("Count")->GetComponent<UiText>()->Mesh();
    ASSERT_GE(mesh.glyphs.size(), 2u) << card->GameObject()->Name();
    // A small x stands lower than the digit after it; a capital X is as tall.
    auto height = [](const text::GlyphQuad& q) { return q.corner[3].y - q.corner[0].y; };
    // Glyph 0 is the x and glyph 1 the digit after it. A capital X would be about as tall as the
    // digit, so staying below 0.9 of the digit's height proves a small one.
    EXPECT_LT(height(mesh.glyphs[0]), 0.9f * height(mesh.glyphs[1]))
        << card->GameObject()->Name() << " draws its count with a capital X";
  }
}

// A kit's name already says what it is: the card names it once, with no second line below
// repeating "Kit" under "Weight kit".
TEST_F(ItemCardsTest, AKitCardNamesItsKitOnce) {
  auto* kit = Card<ItemSmallConsumableSubcontroller>(0);
  kit->Init(wire::Consumable::WEIGHT_REDUCTION_KIT, 6, false);
  Frames(2);
  Render();
  EXPECT_EQ(Text(kit->GameObject(), "Title"), "Weight kit");
  SceneObject* subtitle = kit->GameObject()->Find("Subtitle");
  ASSERT_NE(subtitle, nullptr);
  // Either way of showing no second line is accepted: the object hidden, by itself or through a
  // parent, or its text empty.
  EXPECT_TRUE(!subtitle->ActiveInHierarchy() || Text(kit->GameObject(), "Subtitle").empty())
      << "the card reads \"" << Text(kit->GameObject(), "Subtitle") << "\" under its name";
}

TEST_F(ItemCardsTest, CreateReusesTheCardInItsSlotAndCachesTheTemplate) {
  auto* first = Card<ItemSmallFundsSubcontroller>(0);
  // Asking for the same card type in the same slot gives back the same object, and the slot still
  // has one child. Callers can therefore fill a card again without removing the old one.
  EXPECT_EQ(Card<ItemSmallFundsSubcontroller>(0), first);
  EXPECT_EQ(Slot(0)->ChildCount(), 1);
  Ptr<Template> a = AbstractItemSubcontroller::LoadPrefab("Element-Toolkit-Item-Small-Funds",
                                                          "ItemSmallFundsSubcontroller");
  Ptr<Template> b = AbstractItemSubcontroller::LoadPrefab("Element-Toolkit-Item-Small-Funds",
                                                          "ItemSmallFundsSubcontroller");
  // The same pointer twice means that the second load came from the cache and did not read the
  // template again.
  EXPECT_EQ(a.get(), b.get());
  // A type without a template makes nothing.
  EXPECT_EQ(AbstractItemSubcontroller::CreateOfType(CardsScreen::StaticType(), Slot(1), false),
            nullptr);
  // A card found below the slot under another name is reused.
  first->GameObject()->SetName("Renamed");
  EXPECT_EQ(Card<ItemSmallFundsSubcontroller>(0), first);
  EXPECT_EQ(Slot(0)->ChildCount(), 1);
  // Fitting scales the card into its slot: small ones to a square, big ones to a 2:3 portrait.
  auto* fitted = AbstractItemSubcontroller::Create<ItemSmallCouponSubcontroller>(Slot(2), true);
  auto* rect = fitted->GameObject()->GetComponent<UiRect>();
  EXPECT_EQ(rect->anchor, Anchor::center);
  EXPECT_FLOAT_EQ(rect->scale.x, rect->scale.y);
  // The slot is 216 by 280, so its shorter side sets the size of a small card. The card keeps its
  // own size and is fitted by scale alone, equal in both directions, which is why size times scale
  // is compared.
  EXPECT_FLOAT_EQ(rect->Size().y * rect->scale.y, 216);  // the slot's shorter side, 216
  struct Case {
    glm::vec2 slot;
    bool small;
    glm::vec2 size;
  } cases[] = {{{300, 300}, false, {200, 300}},
               {{200, 400}, false, {200, 300}},
               {{300, 200}, true, {200, 200}}};
  // Worked through: a big card in 300 by 300 is limited by height, 300 high and 200 wide. In 200
  // by 400 it is limited by width, 200 wide and 300 high. A small card in 300 by 200 becomes a
  // square of the shorter side, 200.
  for (const Case& c : cases) {
    EXPECT_EQ(AbstractItemSubcontroller::FittedSize(c.slot, c.small), c.size)
        << c.slot.x << "x" << c.slot.y;
  }
}

TEST_F(ItemCardsTest, RarityIsClampedAndStarsFollowTheirCount) {
  auto* card = Card<ItemSmallWildCardSubcontroller>(0);
  auto* ground = card->GameObject()->Find("Background")->GetComponent<UiPlate>();
  struct Case {
    int rarity;
    size_t pair;
  } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {99, 3}};
  // There are four colour pairs in use, 0 to 3. A rarity below that range takes the first pair and
  // one above it the last, so -1 gives pair 0 and 99 gives pair 3.
  for (const Case& c : cases) {
    card->SetBackground(c.rarity);
    EXPECT_EQ(ground->Color().rgba, card->backgroundColors[c.pair].ColorBackground.rgba)
        << c.rarity;
  }
  auto* stars = card->GameObject()->Find("Stars");
  // SetStars works through this layout and does nothing without one, so the test sets the field by
  // hand before counting.
  card->starsLayout = stars->GetComponent<ToolkitLayout>();
  for (auto [count, shown] : {std::pair{0, 0}, {2, 2}, {3, 3}, {7, 3}}) {
    card->SetStars(count);
    EXPECT_EQ(ActiveStars(card->GameObject()), shown) << count;
  }
  card->starsLayout = nullptr;
  card->SetStars(1);  // no layout: nothing changes
  // The three stars are left over from the last round of the loop, where a count of 7 was cut to
  // 3. A SetStars(1) that took effect would leave one.
  EXPECT_EQ(ActiveStars(card->GameObject()), 3);
}

TEST_F(ItemCardsTest, LogosAndLocksShowOnlyWhatIsAsked) {
  auto* card = Card<ItemSmallFundsSubcontroller>(0);
  SceneObject* logos = SceneObject::Create("Logos", card->GameObject()).get();
  SceneObject* dec = SceneObject::Create("DEC-logo", logos).get();
  SceneObject* ep = SceneObject::Create("EP-logo", logos).get();
  // The logo shown is the child whose name is the maker's followed by -logo, so EP picks EP-logo
  // and every other logo is hidden.
  AbstractItemSubcontroller::ApplyManufacturerLogo(logos, "EP");
  EXPECT_TRUE(logos->ActiveSelf());
  EXPECT_FALSE(dec->ActiveSelf());
  EXPECT_TRUE(ep->ActiveSelf());
  AbstractItemSubcontroller::ApplyManufacturerLogo(logos, "Nobody");
  // An unknown maker and an empty one differ: the unknown one leaves the holder active with no
  // logo in it, the empty one hides the holder itself.
  EXPECT_TRUE(logos->ActiveSelf());
  EXPECT_FALSE(dec->ActiveSelf() || ep->ActiveSelf());
  AbstractItemSubcontroller::ApplyManufacturerLogo(logos, "");
  EXPECT_FALSE(logos->ActiveSelf());
  EXPECT_EQ(AbstractItemSubcontroller::GetSuspensionManufacturerLogo(std::nullopt), "Drift-Icon");

  SceneObject* lock = card->GameObject()->Find("Lock");
  card->SetLock(false, false, false);
  EXPECT_FALSE(lock->ActiveSelf());
  // The second flag belongs to the Upgrade mark. One flag is enough to show the lock, and the
  // marks of the other two stay hidden.
  card->SetLock(false, true, false);
  EXPECT_TRUE(lock->ActiveSelf());
  EXPECT_FALSE(lock->Find("Sale")->ActiveSelf());
  EXPECT_TRUE(lock->Find("Upgrade")->ActiveSelf());
  EXPECT_FALSE(lock->Find("Reroll")->ActiveSelf());
}

// Makes room for big cards and adds the car with id 7, which the improver cards name in their
// Init. Five slots of 420 with gaps of 12 take 2148 units, and the row's scale of 0.85 brings that
// to about 1826. Slots 5 to 7 are inactive here, so a test that measures or draws its cards has to
// use slots 0 to 4.
class BigItemCardsTest : public ItemCardsTest {
 protected:
  void SetUp() override {
    ItemCardsTest::SetUp();
    auto record = New<wire::Car>();
    record->SetId(7);
    record->SetBrandId(1);
    record->SetModelShort("Vyrex GT");
    record->SetCls(wire::CarClass::STREET_RACER);
    record->SetTier(wire::Tier::STREET);
    DependencyInjector::Resolve<Settings>()->Cars()->AddCar(New<Cars::Car>(record));
    // Five big slots, scaled to fit the screen.
    for (int i = 0; i < 8; ++i) {
      if (i >= 5) Slot(i)->SetActive(false);
      Slot(i)->GetComponent<UiRect>()->SetSize({420, 560});
    }
    screen_->GameObject()->Find("Row")->GetComponent<UiRect>()->SetScale({0.85f, 0.85f});
  }
  // Each part lies inside the card and clear of every other part.
  static void ExpectApartInCard(SceneObject* o, const std::vector<const char*>& parts,
                                const std::string& card) {
    std::vector<ui::Rect> rects;
    for (const char* part : parts) {
      // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
      // with its next check.
      ASSERT_TRUE(o->Find(part)->ActiveInHierarchy()) << part << " on " << card;
      rects.push_back(o->Find(part)->GetComponent<UiRect>()->WorldRect());
    }
    const ui::Rect box = o->GetComponent<UiRect>()->WorldRect();
    for (size_t a = 0; a < rects.size(); ++a) {
      EXPECT_TRUE(rects[a].x0 >= box.x0 && rects[a].x1 <= box.x1 && rects[a].y0 >= box.y0 &&
                  rects[a].y1 <= box.y1)
          << parts[a] << " leaves " << card;
      for (size_t b = a + 1; b < rects.size(); ++b) {
        // Two boxes are apart when one ends where the other begins or earlier, on either axis.
        // Touching edges count as apart.
        const bool apart = rects[a].x1 <= rects[b].x0 || rects[b].x1 <= rects[a].x0 ||
                           rects[a].y1 <= rects[b].y0 || rects[b].y1 <= rects[a].y0;
        EXPECT_TRUE(apart) << parts[a] << " lies over " << parts[b] << " on " << card;
      }
    }
  }
  // The ground under a text is its box's most common colour; the letters are the pixels
  // drawn in the text's own colour, so a plate laid over them counts none.
  void ExpectReadable(const ui::Image& picture, SceneObject* o, const char* label,
                      const std::string& card, int minLetters = 50) {
    const float scale = Ui().Canvas()->Scale();
    const ui::Rect box = o->Find(label)->GetComponent<UiRect>()->WorldRect();
    // The colour comes from the component and not from the picture, so it is known even if the
    // letters were never drawn.
    const uint32_t letters = o->Find(label)->GetComponent<UiText>()->Color() | 0xFF;
    std::map<uint32_t, int> counts;
    int inLetters = 0;
    for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y)
      for (int x = static_cast<int>(box.x0 * scale); x < static_cast<int>(box.x1 * scale); ++x) {
        const uint32_t c = picture.At(x, y) | 0xFF;
        ++counts[c];
        // Contrast is 1 for equal colours. The margin up to 1.1 also takes in pixels that differ
        // slightly from the text's colour, while the softer edges of the letters are left out.
        inLetters += Contrast(c, letters) < 1.1;
      }
    // A box without area yields no pixels, and max_element below would then return the end
    // iterator, which must not be dereferenced.
    ASSERT_FALSE(counts.empty()) << label << " on " << card;
    const uint32_t ground =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
          return a.second < b.second;
        })->first;
    EXPECT_GE(Contrast(letters, ground), 4.5)
        << std::hex << label << " in " << letters << " on " << ground << " on " << card;
    // The contrast check above passes even for a text hidden behind a plate, because its letter
    // colour is not read from the picture. Counting the drawn letter pixels closes that gap. Short
    // texts such as a single digit need a lower minimum than the usual 50.
    EXPECT_GE(inLetters, minLetters) << label << "'s letters are not drawn on " << card;
  }
};

TEST_F(BigItemCardsTest, ImproverCardsByKind) {
  using T = wire::UpgradeBlueprintImproverType;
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
  // The kind decides three things at once. An upgrade shows the stars it starts from and leads to,
  // 1 to 2 or 2 to 3, while a modifier shows the redraw footer. A universal kind replaces the car
  // and the brand's picture with the Universal mark. The three cases take slots 0 to 2, and the
  // two cards after them fill slots 3 and 4.
  for (const Case& c : cases) {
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
      // ActiveSelf is a bool and adds 0 or 1, so the sum is the number of stars shown in the row.
      for (const auto& s : o->Find("Footer-Upgrade/From")->Children()) from += s->ActiveSelf();
      for (const auto& s : o->Find("Footer-Upgrade/To")->Children()) to += s->ActiveSelf();
      EXPECT_EQ(from, c.from);
      EXPECT_EQ(to, c.to);
    }
    EXPECT_EQ(o->Find("Universal")->ActiveSelf(), c.universal);
    EXPECT_EQ(o->Find("Car")->ActiveSelf(), !c.universal);
    EXPECT_EQ(o->Find("Brand")->GetComponent<UiPicture>()->Picture().empty(), c.universal);
    EXPECT_TRUE(o->Find("Lock")->ActiveSelf());  // the sale lock
  }
  auto* small = Card<ItemSmallImproverSubcontroller>(slot++);
  small->Init(7, T::UNIVERSAL_MODIFY_1, true);
  EXPECT_EQ(Text(small->GameObject(), "Title"), "ANY CAR");
  EXPECT_EQ(Text(small->GameObject(), "Subtitle"), Localize("labelNewMechanicModifierName"));
  // The same true that locks the big improver card shows no lock on the small one.
  EXPECT_FALSE(small->GameObject()->Find("Lock")->ActiveSelf());

  auto* wild = Card<ItemBigWildCardSubcontroller>(slot++);
  wild->Init(wire::WildCardType::BLUEPRINT_YELLOW, wire::UpgradeCategory::NITRO, std::nullopt);
  EXPECT_FALSE(wild->GameObject()->Find("Title")->ActiveSelf());
  EXPECT_TRUE(wild->GameObject()->Find("CategoryHeader")->ActiveSelf());
  // The wild card was given a category but no unit, so the header appears with its unit text
  // empty.
  EXPECT_EQ(Text(wild->GameObject(), "CategoryHeader/Unit"), "");
  EXPECT_EQ(Text(wild->GameObject(), "Description"), Localize("labelCreateYellow"));
  EXPECT_EQ(ActiveStars(wild->GameObject()), 2);

  Frames(2);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_item_cards_big.png");
}

// The improver's footer rows shrink to the stars they show, so the footer centres them with no
// room kept for the hidden ones.
TEST_F(BigItemCardsTest, UpgradeStarsRowsKeepNoGapsOfHiddenStars) {
  // The measured rows follow UPGRADE_1, which goes from one star to two. The first row must be
  // exactly one star wide, the second two stars and the gap of 2 between them. Room kept for a
  // hidden star would make either one wider. LocalRect is used because the row's 0.85 scale does
  // not enter into it.
  auto* card = Card<ItemBigImproverSubcontroller>(0);
  card->Init(7, wire::UpgradeBlueprintImproverType::UPGRADE_1, false);
  Frames(2);
  SceneObject* o = card->GameObject();
  const float star =
      o->Find("Footer-Upgrade/From/Star-1")->GetComponent<UiRect>()->LocalRect().Width();
  EXPECT_FLOAT_EQ(o->Find("Footer-Upgrade/From")->GetComponent<UiRect>()->LocalRect().Width(),
                  star);
  EXPECT_FLOAT_EQ(o->Find("Footer-Upgrade/To")->GetComponent<UiRect>()->LocalRect().Width(),
                  2 * star + 2);
  // The class is a badge with the car's letter, and the brand's logo is a picture that exists.
  EXPECT_EQ(Text(o, "Class/Label"), ClassBadges::Letter(wire::CarClass::STREET_RACER));
  const std::string brand = o->Find("Brand")->GetComponent<UiPicture>()->Picture();
  EXPECT_EQ(brand, "sprites/Brands/Falke");
  // The name alone could point at nothing, so the picture's file is loaded as well.
  EXPECT_TRUE(Resources::LoadBytes("ui/" + brand + ".svg"));
}

// On a big improver card of every colour the stars, the footer (the from and to stars, or the
// redraw mark) and the description each stand on their own, under the icon and above the band,
// and the description's letters read against what is drawn behind them.
TEST_F(BigItemCardsTest, ImproverCardsStarsFooterAndDescriptionEachReadWhole) {
  using T = wire::UpgradeBlueprintImproverType;
  // One card per slot, two upgrades and three modifiers. The choice of footer below has to match
  // this list, as a hidden footer fails the visibility check in ExpectApartInCard.
  const T types[] = {T::UPGRADE_1, T::UPGRADE_2, T::MODIFY_1, T::MODIFY_2, T::MODIFY_3};
  std::vector<ItemBigImproverSubcontroller*> cards;
  for (int i = 0; i < 5; ++i) {
    cards.push_back(Card<ItemBigImproverSubcontroller>(i));
    ASSERT_NE(cards.back(), nullptr);
    cards.back()->Init(7, types[i], false);
  }
  Frames(2);
  const ui::Image picture = Render();
  for (size_t i = 0; i < cards.size(); ++i) {
    SceneObject* o = cards[i]->GameObject();
    const bool upgrade = types[i] == T::UPGRADE_1 || types[i] == T::UPGRADE_2;
    const char* footer = upgrade ? "Footer-Upgrade" : "Footer-Redraw";
    const std::string card = "card " + std::to_string(i);
    ExpectApartInCard(o, {"Car", "IconBackground", "Stars", footer, "Description", "Band"}, card);
    for (const char* label : {"Car", "Description"}) ExpectReadable(picture, o, label, card);
  }
  ui::SavePng(picture, std::string(STREVO_BINARY_DIR) + "/ui_item_cards_big_improvers.png");
}

// The big coupon says what a coupon pays for, whole and at a size that reads, above what it
// is worth in gold, and neither runs into the icon or the band.
TEST_F(BigItemCardsTest, TheBigCouponsDescriptionReadsWholeAboveItsWorth) {
  // The coupon's price is found through a shared table that gives the id of an entry in the price
  // list. The test puts its own price under that id, so the card's Init finds 25 in premium
  // currency. The sync has to be applied before Init, which reads the price.
  const int32_t couponId =
      wire::network_commonConstants::COUPON_PRICELIST()->Get(wire::Coupon::CUSTOMIZATION, 0);
  auto price = New<wire::Price>();
  price->SetPremiumAmount(25);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(New<wire::Pricelist>());
  sync->Pricelist()->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  sync->Pricelist()->Items()->Set(couponId, price);
  DependencyInjector::Resolve<Settings>()->Update(sync);
  auto* coupon = Card<ItemBigCouponSubcontroller>(0);
  ASSERT_NE(coupon, nullptr);
  coupon->Init(2);
  Frames(2);
  const ui::Image picture = Render();
  SceneObject* o = coupon->GameObject();
  const text::TextMesh& mesh = o->Find("Description")->GetComponent<UiText>()->Mesh();
  // A text can hold the right string and still be cut or shrunk to fit its box. The mesh tells
  // both: whether something was left out and at which font size it was laid out.
  EXPECT_FALSE(mesh.truncated) << "the description is cut";
  EXPECT_GE(mesh.font_size, 24.0f);
  EXPECT_EQ(Text(o, "Discount/Amount"), "25");
  ExpectApartInCard(o, {"Icon", "Description", "Discount", "Band"}, "coupon");
  ExpectReadable(picture, o, "Description", "coupon");
  ui::SavePng(picture, std::string(STREVO_BINARY_DIR) + "/ui_item_cards_big_coupon.png");
}

// Adds car 8 with an engine whose primary attribute is power, which decides the maker's logo on
// engine blueprints. Preferences go to a file in a temporary folder, so that setting an option
// here leaves the player's own store alone.
class BlueprintCardsTest : public BigItemCardsTest {
 protected:
  void SetUp() override {
    BigItemCardsTest::SetUp();
    // The small card reads the player's option for the advanced look.
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(temp_ / "preferences.json"));
    // The options are reset once the new store is in use, so a view chosen by an earlier test does
    // not carry over.
    Options::ResetForTests();
    Ptr<Cars::Car> car = testing_upgrades::TestCar(8);
    car->Thrift()->SetBrandId(2);
    car->Thrift()->SetModelShort("Vyrex GT");
    car->Thrift()->SetCls(wire::CarClass::MODERN_SPORTS);
    car->Thrift()->SetTier(wire::Tier::RACE);
    car->Thrift()->Upgrades()->Engine()->SetPrimary(wire::UpgradeAttribute::POWER);
    DependencyInjector::Resolve<Settings>()->Cars()->AddCar(car);
  }
  void TearDown() override {
    BigItemCardsTest::TearDown();
    Options::ResetForTests();
    // The store is dropped here, before the fixture's members are destroyed, so the temporary
    // folder is removed after the store that writes to it is gone.
    PlayerPrefs::Use(nullptr);
  }
  testing_support::TempFolder temp_;
  // Counts how many of a block's three rows are shown. Each row must exist, hidden or not, because
  // Find's result is used unchecked.
  static int ActiveRows(SceneObject* block) {
    int n = 0;
    for (const char* row : {"Row-1", "Row-2", "Row-3"}) n += block->Find(row)->ActiveSelf();
    return n;
  }
};

TEST_F(BlueprintCardsTest, BigCardShowsCarMakerEffectsAndPrice) {
  using C = wire::UpgradeCategory;
  auto* card = Card<ItemBigBlueprintSubcontroller>(0);
  // The plus points, here 2, give the number of stars. No price has been set up for this car,
  // which is why the price line further down reads 0 and shows no kit.
  card->Init(8, C::ENGINE, wire::UpgradeUnit::UNIT_1, 0x1000, 2, std::nullopt, false, true, false,
             false, false, 0);
  SceneObject* o = card->GameObject();
  EXPECT_EQ(ActiveStars(o), 2);
  EXPECT_EQ(Text(o, "Title"), "Vyrex GT");
  EXPECT_EQ(Text(o, "Subtitle"),
            LocalizationExtensions::GetUpgradeUnitName(C::ENGINE, wire::UpgradeUnit::UNIT_1, true));
  EXPECT_EQ(Text(o, "Class/Label"), ClassBadges::Letter(wire::CarClass::MODERN_SPORTS));
  EXPECT_EQ(o->Find("Brand")->GetComponent<UiPicture>()->Picture(), "sprites/Brands/Vyrex");
  // The engine's primary attribute is power: its made-up maker.
  EXPECT_TRUE(o->Find("Manufacturer/DEC-logo")->ActiveSelf());
  EXPECT_FALSE(o->Find("Manufacturer/Tokyo-logo")->ActiveSelf());
  // Absolute values by default, one row per attribute the engine shows.
  SceneObject* block = o->Find("Parameters");
  // The expected number comes from the same attribute list the game uses, so the test follows a
  // change of that list as long as it fits the three rows.
  EXPECT_EQ(ActiveRows(block), static_cast<int>(Upgrade::GetAttributes(C::ENGINE).size()));
  EXPECT_TRUE(block->Find("Row-1/Absolute")->ActiveSelf());
  EXPECT_FALSE(block->Find("Row-1/Relative")->ActiveSelf());
  EXPECT_EQ(Text(block, "Row-1/Name"),
            LocalizationExtensions::Localize(Upgrade::GetAttributes(C::ENGINE)[0]));
  // No price maps: no kit, funds 0.
  EXPECT_TRUE(o->Find("Price")->ActiveSelf());
  EXPECT_FALSE(o->Find("Price/Kit")->ActiveSelf());
  EXPECT_EQ(Text(o, "Price/Funds/Amount"), "0");
  EXPECT_FALSE(o->Find("Free")->ActiveSelf());
  EXPECT_TRUE(o->Find("Lock/Sale")->ActiveSelf());

  // An installed upgrade is owned: installing is free.
  auto* owned = Card<ItemBigBlueprintSubcontroller>(1);
  wire::PlayerCarUpgrade installed;
  installed.SetSchema(0x1000);
  installed.SetPlusPoints(3);
  // This overload takes an upgrade the player has on the car. Its plus points give the stars, 3
  // here, and Free takes the place of Price.
  owned->Init(8, C::WEIGHT, wire::UpgradeUnit::UNIT_2, installed);
  EXPECT_TRUE(owned->GameObject()->Find("Free")->ActiveSelf());
  EXPECT_FALSE(owned->GameObject()->Find("Price")->ActiveSelf());
  EXPECT_EQ(ActiveStars(owned->GameObject()), 3);
  EXPECT_FALSE(owned->GameObject()->Find("Lock")->ActiveSelf());

  auto* car = Card<ItemSmallCarSubcontroller>(2);
  wire::PrizeCar prize;
  prize.SetCarId(8);
  prize.SetPotentialRank(450);
  car->Init(prize, false);
  EXPECT_EQ(Text(car->GameObject(), "RankFooter/Amount"), "450");
  EXPECT_TRUE(car->GameObject()->Find("Brand")->ActiveSelf());
  EXPECT_FALSE(car->GameObject()->Find("Cloaked")->ActiveSelf());
  auto* cloaked = Card<ItemSmallCarSubcontroller>(3);
  // A cloaked card must give nothing away: each part that could tell which car it is gets hidden.
  // It is filled from the same prize as the open card beside it, so the flag alone makes the
  // difference.
  cloaked->Init(prize, true);
  for (const char* hidden :
       {"ShopGround", "CustomStreaks", "RankFooter", "Brand", "Thumbnail", "Class", "Title"})
    EXPECT_FALSE(cloaked->GameObject()->Find(hidden)->ActiveSelf()) << hidden;
  EXPECT_TRUE(cloaked->GameObject()->Find("Cloaked")->ActiveSelf());
  cloaked->SetSelection(true);
  EXPECT_TRUE(cloaked->GameObject()->Find("Selection")->ActiveSelf());

  auto* coupon = Card<ItemBigCouponSubcontroller>(4);
  // One coupon shows no count and three show x3. Filling the same card twice also proves that the
  // second Init brings back what the first left empty.
  coupon->Init(1);
  EXPECT_EQ(Text(coupon->GameObject(), "Count"), "");
  coupon->Init(3);
  EXPECT_EQ(Text(coupon->GameObject(), "Count"), "x3");

  Frames(3);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_item_cards_blueprint.png");
}

// What a big blueprint changes on the car reads on the card of every rarity: the attributes'
// names and values stand on a dark plate of their own, clear of the stars and the band.
TEST_F(BlueprintCardsTest, TheBigBlueprintsEffectsReadOnEveryRarity) {
  using C = wire::UpgradeCategory;
  std::vector<ItemBigBlueprintSubcontroller*> cards;
  // The loop variable is both the slot and the plus points, so card i has rarity i in the checks
  // further down.
  for (int plus = 0; plus <= 3; ++plus) {
    cards.push_back(Card<ItemBigBlueprintSubcontroller>(plus));
    cards.back()->Init(8, C::ENGINE, wire::UpgradeUnit::UNIT_1, 0x1000, plus, std::nullopt, false,
                       false, false, false, false, 0);
  }
  Frames(3);
  const ui::Image picture = Render();
  for (size_t i = 0; i < cards.size(); ++i) {
    SceneObject* o = cards[i]->GameObject();
    const std::string card = "rarity " + std::to_string(i);
    // A blueprint of no plus points has no stars to show.
    if (i == 0)
      ExpectApartInCard(o, {"Icon", "Parameters", "Band"}, card);
    else
      ExpectApartInCard(o, {"Icon", "Stars", "Parameters", "Band"}, card);
    // Values are a few digits long and draw few pixels, hence the minimum of 20 letter pixels
    // instead of 50.
    for (const char* label : {"Parameters/Row-1/Name", "Parameters/Row-1/Absolute/Value",
                              "Parameters/Row-2/Absolute/Value"})
      ExpectReadable(picture, o, label, card, 20);
  }
  ui::SavePng(picture, std::string(STREVO_BINARY_DIR) + "/ui_item_cards_blueprint_rarities.png");
}

// The plate under a big blueprint's effects ends below the last effect, and the maker's letter
// on its logo stands at least as tall as the smallest text.
TEST_F(BlueprintCardsTest, TheBigBlueprintsPlateAndMakersLogoFitWhatTheyHold) {
  using C = wire::UpgradeCategory;
  std::optional<C> twoEffects;
  // Looks for the first category, up to NITRO, with exactly two attributes. Such a card leaves the
  // third row unused, which is the case where a plate of fixed height would reach too far. The
  // optional ends the search and is checked before it is dereferenced.
  for (int c = 0; c <= static_cast<int>(C::NITRO) && !twoEffects; ++c)
    if (Upgrade::GetAttributes(static_cast<C>(c)).size() == 2) twoEffects = static_cast<C>(c);
  ASSERT_TRUE(twoEffects);
  auto* card = Card<ItemBigBlueprintSubcontroller>(0);
  card->Init(8, *twoEffects, wire::UpgradeUnit::UNIT_1, 0x1000, 1, std::nullopt, false, false,
             false, false, false, 0);
  auto* engine = Card<ItemBigBlueprintSubcontroller>(1);
  engine->Init(8, C::ENGINE, wire::UpgradeUnit::UNIT_1, 0x1000, 1, std::nullopt, false, false,
               false, false, false, 0);
  Frames(3);
  const ui::Image picture = Render();
  const float scale = Ui().Canvas()->Scale();
  // Reads a pixel by canvas position: the scale turns units into pixels, and the opacity byte is
  // set so that colours compare by RGB alone.
  auto at = [&](float x, float y) {
    return picture.At(static_cast<int>(x * scale), static_cast<int>(y * scale)) | 0xFF;
  };
  SceneObject* block = card->GameObject()->Find("Parameters");
  ASSERT_EQ(ActiveRows(block), 2);
  const ui::Rect rows = block->GetComponent<UiRect>()->WorldRect();
  const ui::Rect second = block->Find("Row-2")->GetComponent<UiRect>()->WorldRect();
  const float x = rows.x0 + 6;
  // The reference for the card's ground is taken 3 units below the whole block, where no plate can
  // lie, and in the same column as the samples that follow.
  const uint32_t ground = at(x, rows.y1 + 3);
  // Above and below the two rows lies the card's ground; the second row stands on the plate.
  const ui::Rect first = block->Find("Row-1")->GetComponent<UiRect>()->WorldRect();
  // If the plate kept room for an empty row above or below the two, one of these samples, 4 units
  // outside the rows, would hit the plate instead of the ground.
  EXPECT_EQ(at(x, first.y0 - 4), ground) << "an empty row on the plate";
  EXPECT_EQ(at(x, second.y1 + 4), ground) << "an empty row on the plate";
  EXPECT_NE(at(x, (second.y0 + second.y1) / 2), ground);
  EXPECT_GE(Contrast(at(x, (second.y0 + second.y1) / 2), 0xFFFFFFFF), 4.5)
      << "the rows stand on no dark plate";

  // The engine's maker (DEC) is a red badge with a white letter: count the picture rows where
  // its middle holds both, the badge's border runs white through them all.
  for (ItemBigBlueprintSubcontroller* c : {card, engine}) {
    SceneObject* logo = nullptr;
    for (const auto& child : c->GameObject()->Find("Manufacturer")->Children())
      if (child->ActiveSelf()) logo = child.get();
    // The logo is the one active child of the holder. Without this check a card that shows no
    // maker would crash on the next line.
    ASSERT_NE(logo, nullptr);
    const ui::Rect box = logo->GetComponent<UiRect>()->WorldRect();
    // A tenth of the way in from the left, at half height, lies beside the letter and inside the
    // border, so this is the badge's own colour.
    const uint32_t badge = at(box.x0 + (box.x1 - box.x0) * 0.1f, (box.y0 + box.y1) / 2);
    int letterRows = 0;
    const int y0 = static_cast<int>(box.y0 * scale), y1 = static_cast<int>(box.y1 * scale);
    // The scan covers the middle half of the badge, from 25 to 75 percent of its width, which
    // leaves out the border at the sides.
    const int x0 = static_cast<int>((box.x0 + (box.x1 - box.x0) * 0.25f) * scale);
    const int x1 = static_cast<int>((box.x1 - (box.x1 - box.x0) * 0.25f) * scale);
    for (int y = y0; y < y1; ++y) {
      bool letter = false, ground = false;
      for (int px = x0; px < x1; ++px) {
        // Inside this loop c is the pixel's colour and hides the card of the same name; after the
        // loop c is the card again.
        const uint32_t c = picture.At(px, y) | 0xFF;
        // A pixel belongs to the letter when it is clearly nearer to white than the badge is. With
        // a badge at contrast 6 to white, the pixel has to be below 4. Softened edge pixels can
        // therefore count as letter too.
        letter |= Contrast(c, 0xFFFFFFFF) * 1.5 < Contrast(badge, 0xFFFFFFFF);
        ground |= Contrast(c, badge) < 1.1;
      }
      // A row needs both a letter pixel and a badge pixel. The border's top and bottom rows are
      // white all the way across and so do not add to the letter's height.
      letterRows += letter && ground;
    }
    const UiRect* rect = c->GameObject()->GetComponent<UiRect>();
    // Turns picture pixels into the card's own units, so the limit does not depend on how the card
    // is scaled. A card drawn at 0.85 of its size has 1 / 0.85, about 1.18, of its units in each
    // canvas unit, and the canvas scale then leads to pixels.
    const float unitsPerPixel =
        rect->Size().y / (rect->WorldRect().y1 - rect->WorldRect().y0) / scale;
    EXPECT_GE(letterRows * unitsPerPixel, 24) << "the maker's letter is too small to read";
  }
  ui::SavePng(picture, std::string(STREVO_BINARY_DIR) + "/ui_item_cards_blueprint_plate.png");
}

// A blueprint whose install price the server sent below zero is not for sale: its card shows no
// amount with a minus sign.
// A maker whose logo is drawn flat (Marrow Motors, brand 9) shows it on the cards that name the
// car, in the place of the usual logo.
TEST_F(BlueprintCardsTest, CardsShowAFlatLogoMakersLogo) {
  // The brand is changed on the car's record before the card exists, because the card reads it
  // during Init.
  DependencyInjector::Resolve<Settings>()->Cars()->Item(8)->Thrift()->SetBrandId(9);
  auto* card = Card<ItemBigBlueprintSubcontroller>(0);
  card->Init(8, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 0x1000, 2, std::nullopt,
             false, true, false, false, false, 0);
  ASSERT_TRUE(card->carFlatBrandTexture);
  EXPECT_TRUE(card->carFlatBrandTexture->GameObject()->ActiveSelf());
  EXPECT_EQ(card->carFlatBrandTexture->Picture(), "sprites/Brands/MarrowMotors");
  // The flat logo and the usual one are separate widgets, so the usual one must be hidden or both
  // would show.
  EXPECT_FALSE(card->GameObject()->Find("Brand")->ActiveSelf());
}

TEST_F(BlueprintCardsTest, AnInstallPriceBelowZeroReadsNotForSale) {
  auto price = New<wire::Price>();
  price->SetAmount(-20);
  auto settings = DependencyInjector::Resolve<Settings>();
  const int32_t id = settings->AddPrice(price);
  Ptr<Cars::Car> car = settings->Cars()->Item(8);
  // Every link to the engine's record is checked first, since the next line dereferences the whole
  // chain.
  ASSERT_TRUE(car && car->Thrift()->Upgrades() && car->Thrift()->Upgrades()->Engine());
  auto& engine = *car->Thrift()->Upgrades()->Engine();
  // Attributes that already exist for the unit are kept and just the price is set on them. They
  // are created when the car has none, as SetPrice needs an object to write to.
  if (!engine.Unit_1()) engine.SetUnit_1(New<wire::UpgradeAttributes>());
  // The price is stored for the yellow blueprint because the card below is made with 2 plus
  // points, the rarity that yellow stands for. A price under another colour would not be the one
  // this card reads.
  OfflineShopBuilders::SetPrice(*engine.Unit_1(), id, wire::UpgradeBlueprintType::YELLOW);
  auto* card = Card<ItemBigBlueprintSubcontroller>(0);
  card->Init(8, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 0x1000, 2, std::nullopt,
             false, true, false, false, false, 0);
  EXPECT_EQ(Text(card->GameObject(), "Price/Funds/Amount"), Localize("labelShopNotForSale"));
}

// An install price whose parts are all counted zero holds no part: the card shows no kit, only
// the funds, and a counted part shows its own count.
TEST_F(BlueprintCardsTest, AnInstallPriceWithPartsCountedZeroShowsNoKit) {
  auto price = New<wire::Price>();
  price->SetAmount(40);
  auto parts = New<Map<wire::Consumable, int32_t>>();
  parts->Set(wire::Consumable::NITROUS_KIT, 0);
  price->SetConsumables(parts);
  auto settings = DependencyInjector::Resolve<Settings>();
  const int32_t id = settings->AddPrice(price);
  auto& engine = *settings->Cars()->Item(8)->Thrift()->Upgrades()->Engine();
  if (!engine.Unit_1()) engine.SetUnit_1(New<wire::UpgradeAttributes>());
  OfflineShopBuilders::SetPrice(*engine.Unit_1(), id, wire::UpgradeBlueprintType::YELLOW);
  auto* card = Card<ItemBigBlueprintSubcontroller>(0);
  card->Init(8, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 0x1000, 2, std::nullopt,
             false, false, false, false, false, 0);
  // A price that has a parts map is not enough to show the kit: with its one part counted zero,
  // the card shows the funds of 40 alone.
  EXPECT_FALSE(card->GameObject()->Find("Price/Kit")->ActiveSelf());
  EXPECT_EQ(Text(card->GameObject(), "Price/Funds/Amount"), "40");

  // The map is changed in place and the price still holds it, so a second Init on the same card is
  // enough to see the new part. The zero entry stays in the map and is passed over.
  parts->Set(wire::Consumable::TIRE_PREP, 3);
  card->Init(8, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 0x1000, 2, std::nullopt,
             false, false, false, false, false, 0);
  EXPECT_TRUE(card->GameObject()->Find("Price/Kit")->ActiveSelf());
  EXPECT_EQ(Text(card->GameObject(), "Price/Kit/Count"), "x3");
}

// A suspension upgrade or a coupon whose price the server sent below zero is not for sale: its
// card reads so, without the currency's mark, where it would show an amount with a minus sign.
TEST_F(BlueprintCardsTest, SuspensionAndCouponPricesBelowZeroReadNotForSale) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto below = New<wire::Price>();
  // One price serves both cards: the suspension card reads the ordinary amount and the coupon the
  // premium one. Both are below zero so that each card meets the case.
  below->SetAmount(-300);
  below->SetPremiumAmount(-4);
  const int32_t installId = settings->AddPrice(below);
  auto attribute = New<wire::SuspensionTuningAttribute>();
  attribute->SetLevel(wire::SuspensionTuningLevel::BASIC);
  attribute->SetInstallPriceId(installId);
  auto levels = New<Map<wire::SuspensionTuningLevel, Ptr<wire::SuspensionTuningAttribute>>>();
  levels->Set(wire::SuspensionTuningLevel::BASIC, attribute);
  // Suspension prices sit two maps deep, first by type and then by level. The upgrade made below
  // has to name the same type, LOCK_KIT, and the same level, BASIC, to reach this attribute and
  // its price id.
  auto types =
      New<Map<wire::SuspensionTuningType,
              Ptr<Map<wire::SuspensionTuningLevel, Ptr<wire::SuspensionTuningAttribute>>>>>();
  types->Set(wire::SuspensionTuningType::LOCK_KIT, levels);
  auto tunings = New<wire::SuspensionTuningAttributes>();
  tunings->SetAttributes(types);
  settings->Cars()->Item(8)->Thrift()->SetSuspensionTunings(tunings);
  wire::SuspensionTuningUpgrade upgrade;
  upgrade.SetType(wire::SuspensionTuningType::LOCK_KIT);
  upgrade.SetLevel(wire::SuspensionTuningLevel::BASIC);
  upgrade.SetCarId(8);
  const int32_t couponId =
      wire::network_commonConstants::COUPON_PRICELIST()->Get(wire::Coupon::CUSTOMIZATION, 0);
  // The coupon's price comes as a sync brings the price list.
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(New<wire::Pricelist>());
  sync->Pricelist()->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  sync->Pricelist()->Items()->Set(couponId, below);
  settings->Update(sync);

  auto* suspension = Card<ItemBigSuspensionSubcontroller>(0);
  suspension->Init(upgrade, false, false);
  auto* coupon = Card<ItemBigCouponSubcontroller>(1);
  coupon->Init(2);
  // The two cards keep their price under different names, so each comes with the path of its
  // amount and of its currency mark.
  for (auto [card, amount, mark] :
       {std::tuple{suspension->GameObject(), "Price/Amount", "Price/Mark"},
        std::tuple{coupon->GameObject(), "Discount/Amount", "Discount/Mark"}}) {
    EXPECT_EQ(Text(card, amount), Localize("labelShopNotForSale")) << card->Name();
    EXPECT_FALSE(card->Find(mark)->ActiveSelf()) << card->Name();
  }
  Frames(3);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_item_cards_not_for_sale.png");

  // A price the server mends shows again, with its mark.
  below->SetAmount(300);
  // The stored price object itself is changed, with no new sync, and Init is called again on the
  // same cards. They must undo the earlier state: the text turns back into a number and the hidden
  // mark returns.
  below->SetPremiumAmount(4);
  suspension->Init(upgrade, false, false);
  coupon->Init(2);
  EXPECT_EQ(Text(suspension->GameObject(), "Price/Amount"), "300");
  EXPECT_TRUE(suspension->GameObject()->Find("Price/Mark")->ActiveSelf());
  EXPECT_EQ(Text(coupon->GameObject(), "Discount/Amount"), "4");
  EXPECT_TRUE(coupon->GameObject()->Find("Discount/Mark")->ActiveSelf());
}

TEST_F(BlueprintCardsTest, ParameterRowsShowChangesWithTheirSign) {
  using A = wire::UpgradeAttribute;
  auto* card = Card<ItemBigBlueprintSubcontroller>(0);
  card->Init(8, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 0x1000, 1, std::nullopt,
             false, false, false, false, false, 0);
  // The block is taken from a card filled in the normal way and then given effects by hand, which
  // allows changes that car 8 would not produce.
  BlueprintParametersSubcontroller* block = card->parametersSubcontroller.get();
  Frames(2);
  // Two effects for three rows: the third row hides.
  List<Ptr<Upgrade::Parameter>> effects;
  // The -20 is the change that the arrow shows. For weight a drop is good, so the arrow is green
  // and points down, while the -5 in power further on turns it red.
  effects.Add(New<Upgrade::Parameter>(true, A::WEIGHT, 0, 1400, -20, 1400));
  effects.Add(New<Upgrade::Parameter>(false, A::POWER, 0, 300, 0, 300));
  // With false the rows show the change instead of the absolute value, as the two checks on Row-1
  // confirm.
  block->Fill(effects, false);
  Frames(2);
  SceneObject* o = block->GameObject();
  EXPECT_EQ(ActiveRows(o), 2);
  EXPECT_TRUE(o->Find("Row-1/Relative")->ActiveSelf());
  EXPECT_FALSE(o->Find("Row-1/Absolute")->ActiveSelf());
  // Less weight is better: a green arrow turned down.
  auto* arrow = o->Find("Row-1/Relative/Arrow")->GetComponent<UiPicture>();
  EXPECT_EQ(arrow->Picture(), "stats_arrow");
  EXPECT_EQ(arrow->Color().rgba, 0x00FF00FFu);
  // The picture is the same for up and down; a negative vertical scale turns it over.
  EXPECT_LT(arrow->GameObject()->GetComponent<UiRect>()->scale.y, 0);
  // The sign that does not apply is made fully transparent and not deactivated, so its opacity
  // byte is tested instead of its active flag.
  EXPECT_EQ(o->Find("Row-1/Relative/Equal")->GetComponent<UiPicture>()->Color().rgba & 0xFF, 0u);
  // No change: the equals sign, no arrow.
  EXPECT_EQ(o->Find("Row-2/Relative/Arrow")->GetComponent<UiPicture>()->Color().rgba & 0xFF, 0u);
  EXPECT_EQ(o->Find("Row-2/Relative/Equal")->GetComponent<UiPicture>()->Color().rgba & 0xFF, 0xFFu);
  // More power is better; less is worse.
  effects.clear();
  effects.Add(New<Upgrade::Parameter>(true, A::POWER, 0, 300, -5, 300));
  block->Fill(effects, false);
  Frames(2);
  // The arrow pointer from the first Fill is used again: the rows are kept and refilled, not built
  // anew.
  EXPECT_EQ(arrow->Color().rgba, 0xFF0000FFu);
  EXPECT_EQ(ActiveRows(o), 1);
  // Rows share the block: 95 % of its width, a third of its height.
  const glm::vec2 size = o->GetComponent<UiRect>()->Size();
  // The sizes are rounded down to whole units, so the expected values need the same floor.
  EXPECT_FLOAT_EQ(o->Find("Row-1")->GetComponent<UiRect>()->Size().x, std::floor(size.x * 0.95f));
  EXPECT_FLOAT_EQ(o->Find("Row-1")->GetComponent<UiRect>()->Size().y, std::floor(size.y / 3));
}

TEST_F(BlueprintCardsTest, SuspensionCardsShowTheLevelAndItsShare) {
  auto config = New<wire::SuspensionTuningConfig>();
  auto levels = New<Map<wire::SuspensionTuningLevel, int32_t>>();
  levels->Set(wire::SuspensionTuningLevel::BASIC, 10);
  levels->Set(wire::SuspensionTuningLevel::MEDIUM, 25);
  levels->Set(wire::SuspensionTuningLevel::FULL, 40);
  config->SetLevels(levels);
  // The shares of the levels have to be in the config before the cards are filled. The upgrade is
  // MEDIUM, so the small card must read 25% and not the 10 or 40 beside it.
  DependencyInjector::Resolve<Settings>()->Config()->GetThriftData()->SetSuspensionTuningConfig(
      config);
  wire::SuspensionTuningUpgrade upgrade;
  upgrade.SetType(wire::SuspensionTuningType::FRONT_COILOVERS);
  upgrade.SetLevel(wire::SuspensionTuningLevel::MEDIUM);
  upgrade.SetCarId(8);

  auto* big = Card<ItemBigSuspensionSubcontroller>(0);
  big->Init(upgrade, true, false);
  SceneObject* o = big->GameObject();
  // The level gives the stars: MEDIUM is the second of three and shows two.
  EXPECT_EQ(ActiveStars(o), 2);
  EXPECT_EQ(Text(o, "Subtitle"), Localize("Upgrade_SUSPENSION_FRONT_COILOVERS"));
  EXPECT_EQ(o->Find("Icon")->GetComponent<UiPicture>()->Picture(), "sprites/Upgrades/c7p1");
  EXPECT_TRUE(o->Find("Manufacturer/Drift-Icon-logo")->ActiveSelf());  // no atelier
  EXPECT_EQ(Text(o, "Price/Amount"), "0");                             // the car has no attributes
  EXPECT_TRUE(o->Find("Lock/Sale")->ActiveSelf());

  // Not the current car: the level's share alone, without an arrow.
  auto* small = Card<ItemSmallSuspensionUpgradeSubcontroller>(1);
  small->Init(upgrade, false);
  SceneObject* so = small->GameObject();
  EXPECT_EQ(Text(so, "Simple/Value/Amount"), "25%");
  EXPECT_FALSE(so->Find("Simple/Value/Up")->ActiveSelf());
  EXPECT_FALSE(so->Find("Simple/Value/Down")->ActiveSelf());
  EXPECT_EQ(Text(so, "Title"), Localize("Upgrade_SUSPENSION_FRONT_COILOVERS"));
  EXPECT_EQ(so->Find("Simple/Icon")->GetComponent<UiPicture>()->Picture(), "sprites/Upgrades/c7p1");
  Frames(2);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_item_cards_suspension.png");
}

// The big suspension card on every level's ground: the part, its maker, its level, what it
// costs and what it moves each have a place of their own above the band, and read.
TEST_F(BlueprintCardsTest, TheBigSuspensionCardsPartsLieApartAndItsFiguresRead) {
  using L = wire::SuspensionTuningLevel;
  // The levels are listed from lowest to highest, so the slot number plus one is the level named
  // in a failure message.
  const L levels[] = {L::BASIC, L::MEDIUM, L::FULL};
  std::vector<SceneObject*> cards;
  for (int i = 0; i < 3; ++i) {
    wire::SuspensionTuningUpgrade upgrade;
    upgrade.SetType(wire::SuspensionTuningType::FRONT_COILOVERS);
    upgrade.SetLevel(levels[i]);
    upgrade.SetCarId(8);
    auto* big = Card<ItemBigSuspensionSubcontroller>(i);
    ASSERT_NE(big, nullptr);
    big->Init(upgrade, false, false);
    cards.push_back(big->GameObject());
  }
  auto* small = Card<ItemSmallSuspensionUpgradeSubcontroller>(3);
  wire::SuspensionTuningUpgrade medium;
  medium.SetType(wire::SuspensionTuningType::FRONT_COILOVERS);
  medium.SetLevel(L::MEDIUM);
  medium.SetCarId(8);
  small->Init(medium, false);
  Frames(2);
  const ui::Image picture = Render();
  for (size_t i = 0; i < cards.size(); ++i) {
    const std::string card = "level " + std::to_string(i + 1);
    ExpectApartInCard(cards[i], {"Icon", "Manufacturer", "Stars", "Price", "Params", "Band"}, card);
    for (const char* label : {"Price/Caption", "Params/Row-1/Name"})
      ExpectReadable(picture, cards[i], label, card);
    // Without a price for this car the amount is a single 0, whose few pixels would not reach the
    // usual minimum of 50.
    ExpectReadable(picture, cards[i], "Price/Amount", card, 20);  // a single "0"
  }
  ExpectApartInCard(small->GameObject(), {"Simple/Icon", "Simple/Value", "Band"}, "small card");
  ExpectReadable(picture, small->GameObject(), "Simple/Value/Amount", "small card", 20);
  ui::SavePng(picture, std::string(STREVO_BINARY_DIR) + "/ui_item_cards_suspension_levels.png");
}

TEST_F(BlueprintCardsTest, SmallCardLooks) {
  using C = wire::UpgradeCategory;
  struct Case {
    bool advancedOption, noAdvancedView;
    bool simple;
  } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
  int slot = 0;
  // The advanced look appears when the player's option is on and the caller does not forbid it.
  // Option off gives simple, option on gives advanced, and option on with noAdvancedView gives
  // simple again. The option is set before the card is made, as Init reads it.
  for (const Case& c : cases) {
    Options::SetIsBlueprintsAdvancedView(c.advancedOption);
    auto* card = Card<ItemSmallBlueprintSubcontroller>(slot++);
    card->Init(8, C::NITRO, wire::UpgradeUnit::UNIT_2, 0x1000, 1, std::nullopt, false, false, true,
               c.noAdvancedView);
    SceneObject* o = card->GameObject();
    EXPECT_EQ(o->Find("Simple")->ActiveSelf(), c.simple);
    EXPECT_EQ(o->Find("Advanced")->ActiveSelf(), !c.simple);
    EXPECT_FALSE(o->Find("Random")->ActiveSelf());
    EXPECT_TRUE(o->Find("Lock/Reroll")->ActiveSelf());
    if (c.simple) {
      // The simple look names the part by its category and unit, so the expected text comes from
      // the same lookup with the same arguments.
      EXPECT_EQ(Text(o, "Simple/Name"), LocalizationExtensions::GetUpgradeUnitName(
                                            C::NITRO, wire::UpgradeUnit::UNIT_2, true));
      // Clean: the rank goes and the clean icon replaces the normal one.
      card->SwitchCleanView(true, c.noAdvancedView);
      EXPECT_FALSE(o->Find("Simple/Rank")->ActiveSelf());
      EXPECT_TRUE(o->Find("Simple/IconClean")->ActiveSelf());
      EXPECT_FALSE(o->Find("Simple/Icon")->ActiveSelf());
      // The larger clean icon still leaves the stars and the band clear.
      Frames(1);
      ExpectApartInCard(o, {"Simple/IconClean", "Stars", "Band"}, "clean card");
    } else {
      // Each effect's name and value read whole, at the smallest text size or above, on a
      // dark plate below the stars.
      Frames(2);
      const ui::Image picture = Render();
      for (const char* row : {"Advanced/Parameters/Row-1", "Advanced/Parameters/Row-2"}) {
        ASSERT_TRUE(o->Find(row)->ActiveSelf()) << row;
        for (const std::string& label :
             {std::string(row) + "/Name", std::string(row) + "/Absolute/Value"}) {
          // Three things are asked of every name and value: that nothing is cut, that the font is
          // not shrunk below 24, and that the letters stand out from what is behind them.
          const text::TextMesh& mesh = o->Find(label)->GetComponent<UiText>()->Mesh();
          EXPECT_FALSE(mesh.truncated) << label << " is cut";
          EXPECT_GE(mesh.font_size, 24.0f) << label;
          ExpectReadable(picture, o, label.c_str(), "advanced card", 20);
        }
      }
      ExpectApartInCard(
          o, {"Advanced/Icon", "Stars", "Advanced/Parameters/Row-1", "Advanced/Parameters/Row-2"},
          "advanced card");
    }
  }
  // The last case left the option on, so it is switched off for the cards that follow.
  Options::SetIsBlueprintsAdvancedView(false);
  // Without a unit: the random look, in the category's colour or in grey.
  wire::UpgradeBlueprint tyres;
  tyres.SetCategory(C::TIRES);
  tyres.SetPlusPoints(2);
  auto* random = Card<ItemSmallBlueprintSubcontroller>(slot++);
  // A blueprint with a category but no unit cannot name a part, so neither the simple nor the
  // advanced look fits and the card falls back to the random one.
  random->Init(tyres, false, false, false, false);
  EXPECT_TRUE(random->GameObject()->Find("Random")->ActiveSelf());
  EXPECT_FALSE(random->GameObject()->Find("Simple")->ActiveSelf());
  // The colour table is indexed by the category's number, so its entries have to stay in the order
  // of the enum.
  EXPECT_EQ(random->GameObject()->Find("Random/Ground")->GetComponent<UiPlate>()->Color().rgba,
            random->categoryBackgroundColors[static_cast<size_t>(C::TIRES)].rgba);
  std::string name = LocalizationExtensions::Localize(C::TIRES);
  // The card writes the name in capitals into the text itself, so the expected string is raised as
  // well. The leading :: picks the C function, as the overloaded std::toupper could not be deduced
  // as an argument here.
  std::transform(name.begin(), name.end(), name.begin(), ::toupper);
  EXPECT_EQ(Text(random->GameObject(), "Random/Name"), name);
  wire::UpgradeBlueprint anything;
  auto* grey = Card<ItemSmallBlueprintSubcontroller>(slot++);
  grey->Init(anything, false, false, false, false);
  // With neither category nor unit there is no colour to look up, and the fixed grey is used
  // instead.
  EXPECT_EQ(grey->GameObject()->Find("Random/Ground")->GetComponent<UiPlate>()->Color().rgba,
            ItemSmallBlueprintSubcontroller::kRandomGrey.rgba);
  std::string prize = Localize("labelRandomPrize");
  std::transform(prize.begin(), prize.end(), prize.begin(), ::toupper);
  std::string doubled;
  // The card widens the gaps between words by doubling each space, so a text like A B is expected
  // as A, two spaces, B. Other characters are copied once.
  for (char ch : prize) doubled += ch == ' ' ? std::string("  ") : std::string(1, ch);
  EXPECT_EQ(Text(grey->GameObject(), "Random/Name"), doubled);

  Frames(3);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_item_cards_blueprint_small.png");
}

}  // namespace
