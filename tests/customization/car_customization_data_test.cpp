/*
 * Checks the data object that stands between a car's wire record and the styling: what it reads
 * from the record, what ToThrift writes back, and how the catalogue fills in for missing choices.
 * FullRecord and Catalogue build the inputs, and each test constructs the data from them or from a
 * null record. The data works on the record's own layers, so an edit through it shows in the
 * record, while a Clone can be edited apart.
 */
#include "customization/car_customization_data.h"

#include <gtest/gtest.h>

#include "player/settings.h"
#include "wire/CustomizationAsset.h"

using wire::CarPart;
using wire::CustomizationVariant;
using wire::DecalView;
using wire::PaintFinishType;

namespace {

// The layer's id and its decal's id differ on purpose of telling them apart: layer 1 carries decal
// 101. The scale of 50 is the starting value that the sharing test changes.
Ptr<wire::DecalLayer> Layer(int id) {
  auto layer = New<wire::DecalLayer>();
  layer->SetId(id);
  layer->SetDecalId(100 + id);
  layer->SetScale(50);
  return layer;
}

// A record with every field the data takes, and the ones it drops.
Ptr<wire::Customization> FullRecord() {
  auto r = New<wire::Customization>();
  auto rims = New<wire::Rims>();
  rims->SetRimsId(7);
  rims->SetLowProfile(true);
  r->SetRims(rims);
  // Of these three tint fields only the colour comes back from ToThrift; the finish and the price
  // id are dropped.
  auto tint = New<wire::CustomizationColor>();
  tint->SetColor(0x102030);
  tint->SetFinishType(PaintFinishType::MATTE);
  tint->SetPriceId(4);
  r->SetStockTint(tint);
  auto glow = New<wire::Underglow>();
  glow->SetColor(0x00ff00);
  r->SetUnderglow(glow);
  r->SetStockPaintVariant(CustomizationVariant::B);
  r->SetStockTintId(3);
  r->SetStockPaintId(9);
  r->SetStockPaint(New<wire::CustomizationColor>());
  // The two parts cover the halves of an entry: the hood has paint but no variant, the spoiler a
  // variant but no paint.
  auto parts = New<Map<CarPart, Ptr<wire::CarPartInfo>>>();
  auto hood = New<wire::CarPartInfo>();
  hood->SetFinishType(PaintFinishType::PEARL);
  hood->SetColor(0x0000ff);
  parts->Set(CarPart::HOOD, hood);
  auto spoiler = New<wire::CarPartInfo>();
  spoiler->SetCarPartVariant(CustomizationVariant::C);
  parts->Set(CarPart::SPOILER, spoiler);
  r->SetParts(parts);
  auto decals = New<Map<DecalView, Ptr<List<Ptr<wire::DecalLayer>>>>>();
  auto left = New<List<Ptr<wire::DecalLayer>>>();
  left->Add(Layer(1));
  left->Add(Layer(2));
  decals->Set(DecalView::LEFT, left);
  // A view that is present but empty, unlike one missing from the map; it must not be written
  // back.
  decals->Set(DecalView::TOP, New<List<Ptr<wire::DecalLayer>>>());
  r->SetDecals(decals);
  return r;
}

// The spoiler lists D before C, so a chosen C can be told from the catalogue's default D. TRUNK
// has an empty list and DOORS none at all, the two ways a part can be without a default.
Ptr<wire::Customizations> Catalogue() {
  auto c = New<wire::Customizations>();
  auto parts = New<Map<CarPart, Ptr<List<CustomizationVariant>>>>();
  auto spoilers = New<List<CustomizationVariant>>();
  spoilers->Add(CustomizationVariant::D);
  spoilers->Add(CustomizationVariant::C);
  parts->Set(CarPart::SPOILER, spoilers);
  auto hoods = New<List<CustomizationVariant>>();
  hoods->Add(CustomizationVariant::E);
  parts->Set(CarPart::HOOD, hoods);
  parts->Set(CarPart::TRUNK, New<List<CustomizationVariant>>());
  c->SetCustomParts(parts);
  auto rimIds = New<List<int32_t>>();
  rimIds->Add(11);
  rimIds->Add(12);
  c->SetRimIds(rimIds);
  return c;
}

}  // namespace

TEST(CarCustomizationDataTest, NullRecordIsEmptyAndSendsNothing) {
  CarCustomizationData data(nullptr, Catalogue());
  EXPECT_FALSE(data.Rims);
  EXPECT_FALSE(data.Tint);
  EXPECT_FALSE(data.Underglow);
  EXPECT_FALSE(data.StockPaintVariant);
  EXPECT_EQ(data.Parts->Count(), 0);
  // Even without a record each view has a layer list, only an empty one, so it can be read without
  // a null check.
  for (const auto& view : data.Decals) EXPECT_EQ(view->Layers->Count(), 0);
  // Equal to a default record, which means that no field is set, not even to an empty map.
  EXPECT_TRUE(data.ToThrift()->Equals(wire::Customization()));
}

TEST(CarCustomizationDataTest, RoundTripKeepsChoicesAndDropsTheRest) {
  Ptr<wire::Customization> record = FullRecord();
  CarCustomizationData data(record, Catalogue());
  Ptr<wire::Customization> back = data.ToThrift();

  EXPECT_EQ(back->Rims(), record->Rims());
  EXPECT_EQ(back->Underglow(), record->Underglow());
  EXPECT_EQ(back->StockPaintVariant(), CustomizationVariant::B);
  ASSERT_TRUE(back->HasStockTint());
  EXPECT_EQ(back->StockTint()->Color(), 0x102030);
  EXPECT_FALSE(back->StockTint()->HasFinishType());
  EXPECT_FALSE(back->StockTint()->HasPriceId());
  EXPECT_FALSE(back->HasStockTintId());
  EXPECT_FALSE(back->HasStockPaintId());
  EXPECT_FALSE(back->HasStockPaint());
  // Compared by content with Equals, so the part's entry may be a different object as long as it
  // says the same.
  EXPECT_TRUE(back->Parts()->At(CarPart::HOOD)->Equals(*record->Parts()->At(CarPart::HOOD)));
  EXPECT_EQ(back->Parts()->Count(), 2);
  // The empty top view is not sent, and reads back as an empty view.
  EXPECT_EQ(back->Decals()->Count(), 1);
  EXPECT_EQ(back->Decals()->At(DecalView::LEFT)->Count(), 2);
  EXPECT_EQ(data.Decals[1]->Layers->Count(), 0);
}

TEST(CarCustomizationDataTest, SharesTheRecordButACloneDoesNot) {
  Ptr<wire::Customization> record = FullRecord();
  CarCustomizationData data(record, Catalogue());
  (*data.Decals[0]->Layers)[0]->SetScale(80);
  // The layer started at 50; the 80 written through the data is seen in the record because both
  // hold the same layer.
  EXPECT_EQ((*record->Decals()->At(DecalView::LEFT))[0]->Scale(), 80);

  Ptr<CarCustomizationData> clone = data.Clone();
  // The clone keeps pointing to the same catalogue; only the player's choices are copied.
  EXPECT_EQ(clone->CarCustomizations(), data.CarCustomizations());
  (*clone->Decals[0]->Layers)[0]->SetScale(10);
  clone->Paint(CarPart::HOOD, PaintFinishType::MATTE, {1, 0, 0, 1});
  // Still 80 and not the clone's 10: the layers were copied deeply, and the parts too, as the
  // hood's unchanged pearl shows next.
  EXPECT_EQ((*record->Decals()->At(DecalView::LEFT))[0]->Scale(), 80);
  EXPECT_EQ(record->Parts()->At(CarPart::HOOD)->FinishType(), PaintFinishType::PEARL);
  EXPECT_TRUE(clone->GetCustomPaintInfo(CarPart::HOOD)
                  ->Equals(clone->GetCustomPaintInfo(CarPart::HOOD).get()));
  EXPECT_FALSE(clone->GetCustomPaintInfo(CarPart::HOOD)
                   ->Equals(data.GetCustomPaintInfo(CarPart::HOOD).get()));
}

TEST(CarCustomizationDataTest, InstalledVariantFallsBackToTheCatalogue) {
  CarCustomizationData data(FullRecord(), Catalogue());
  // The record's choice C wins over D, the first in the catalogue's list.
  EXPECT_EQ(data.GetInstalledCarPartVariant(CarPart::SPOILER), CustomizationVariant::C);
  // The hood has paint but no variant: the catalogue's first.
  EXPECT_EQ(data.GetInstalledCarPartVariant(CarPart::HOOD), CustomizationVariant::E);
  // An empty list and a missing list both give no variant, so callers must handle an absent
  // result.
  EXPECT_FALSE(data.GetInstalledCarPartVariant(CarPart::TRUNK));
  EXPECT_FALSE(data.GetInstalledCarPartVariant(CarPart::DOORS));
}

TEST(CarCustomizationDataTest, PaintStoresOpaqueColourAndClearsFinish) {
  CarCustomizationData data(nullptr, Catalogue());
  // The alpha of 0.25 is not kept: the stored colour reads back opaque.
  data.Paint(CarPart::TOP, PaintFinishType::GLOSS, {1, 0.5f, 0, 0.25f});
  Ptr<CarCustomizationData::CarPartInfo> top = data.GetCustomPaintInfo(CarPart::TOP);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->FinishType(), PaintFinishType::GLOSS);
  glm::vec4 c = *top->Color();
  EXPECT_FLOAT_EQ(c.r, 1);
  // Channels are cut down to whole steps, not rounded: 0.5 * 255 = 127.5 becomes 127.
  EXPECT_NEAR(c.g, 127 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(c.a, 1);
  // Red is packed in the lowest byte: red 0xff, green 0x7f and blue 0 give 0x007fff.
  EXPECT_EQ(top->Info()->Color(), 0x7fff);

  data.Paint(CarPart::TOP, std::nullopt, {0, 0, 1, 1});
  // The entry fetched before the second Paint sees the change, so painting a part again updates
  // its entry in place. Without a finish the wire field is unset, not given a default.
  EXPECT_FALSE(top->FinishType());
  EXPECT_FALSE(top->Info()->HasFinishType());
  // An absent colour likewise unsets the field; zero would mean black.
  top->SetColor(std::nullopt);
  EXPECT_FALSE(top->Info()->HasColor());
  EXPECT_FALSE(data.GetCustomPaintInfo(CarPart::HOOD));
}

TEST(CarCustomizationDataTest, RimsAssetOnlyWhenTheCatalogueListsIt) {
  Settings settings;
  auto asset = New<wire::CustomizationAsset>();
  asset->SetId(7);
  // The settings return a key for the asset, and it is this key that the catalogue lists, while
  // the record's rims name the asset's own id, 7.
  int32_t key = settings.AddCarCustomizationAsset(asset);
  auto catalogue = Catalogue();
  CarCustomizationData data(FullRecord(), catalogue);
  // The settings know the asset, but the catalogue lists only 11 and 12, so the car may not wear
  // it.
  EXPECT_FALSE(data.GetRimsAsset(settings));
  // Added after the data was constructed and still found: the data reads the shared catalogue at
  // each call rather than a copy taken at the start.
  catalogue->RimIds()->Add(key);
  Ptr<wire::CustomizationAsset> found = data.GetRimsAsset(settings);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Id(), 7);
  data.Rims = nullptr;
  EXPECT_FALSE(data.GetRimsAsset(settings));
}
