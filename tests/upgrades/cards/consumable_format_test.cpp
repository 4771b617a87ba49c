// The consumable part of a price: a price holding parts shows the first part's picture and its
// count, one without parts hides both.
#include <gtest/gtest.h>

#include "../screens/upgrade_screens_fixture.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/text/ui_format.h"
#include "wire/Consumable.h"
#include "wire/Price.h"

namespace {

class ConsumableFormatTest : public upgrades_testing::UpgradeScreensTest {};

TEST_F(ConsumableFormatTest, APriceWithPartsShowsTheFirstPartsPictureAndCount) {
  Ui();
  auto iconObject = SceneObject::Create("Icon", Ui().Canvas()->GameObject());
  iconObject->AddComponent<UiRect>();
  auto icon = iconObject->AddComponent<UiPicture>();
  auto countObject = SceneObject::Create("Count", Ui().Canvas()->GameObject());
  countObject->AddComponent<UiRect>();
  auto count = countObject->AddComponent<UiText>();
  auto format = DependencyInjector::Resolve<UiFormatManager>();

  auto price = New<wire::Price>();
  price->SetAmount(100);
  auto parts = New<Map<wire::Consumable, int32_t>>();
  parts->Set(wire::Consumable::NITROUS_KIT, 3);
  parts->Set(wire::Consumable::TIRE_PREP, 5);
  price->SetConsumables(parts);
  format->FormatConsumables(icon.get(), count.get(), price);
  EXPECT_TRUE(iconObject->ActiveSelf());
  EXPECT_TRUE(countObject->ActiveSelf());
  EXPECT_EQ(count->Text(), "x3");
  EXPECT_NE(icon->Picture().find("Consumable-NITROUS_KIT"), std::string::npos) << icon->Picture();

  // Funds alone, or parts counted zero, show no part at all.
  auto funds = New<wire::Price>();
  funds->SetAmount(100);
  format->FormatConsumables(icon.get(), count.get(), funds);
  EXPECT_FALSE(iconObject->ActiveSelf());
  EXPECT_FALSE(countObject->ActiveSelf());
  auto none = New<Map<wire::Consumable, int32_t>>();
  none->Set(wire::Consumable::NITROUS_KIT, 0);
  funds->SetConsumables(none);
  format->FormatConsumables(icon.get(), count.get(), funds);
  EXPECT_FALSE(countObject->ActiveSelf());
  // A part counted zero ahead of a counted one is passed over: the counted one is shown.
  auto mixed = New<Map<wire::Consumable, int32_t>>();
  mixed->Set(wire::Consumable::NITROUS_KIT, 0);
  mixed->Set(wire::Consumable::TIRE_PREP, 2);
  funds->SetConsumables(mixed);
  format->FormatConsumables(icon.get(), count.get(), funds);
  EXPECT_TRUE(countObject->ActiveSelf());
  EXPECT_EQ(count->Text(), "x2");
  EXPECT_NE(icon->Picture().find("Consumable-TIRE_PREP"), std::string::npos) << icon->Picture();
  // Either widget may be missing.
  format->FormatConsumables(nullptr, count.get(), price);
  EXPECT_EQ(count->Text(), "x3");
}

}  // namespace
