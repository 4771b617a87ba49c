// Team logos as the game's own pictures give them: the picture of each layer, the fallback,
// the logos offered to a new team, and the two views that stack the layers.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "player/config.h"
#include "teams/screens/team_logo_library.h"
#include "teams/screens/team_logo_views.h"
#include "ui/ui_test_fixture.h"
#include "wire/Config.h"
#include "wire/DecalLayer.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLogo.h"

namespace {

// Builds a logo with one layer per id, in the given order. Only the decal id and the scale are
// set, so a test that needs an offset sets it on the layer afterwards.
Ptr<wire::TeamLogo> Logo(std::initializer_list<int32_t> decals, int32_t scale = 1) {
  auto logo = New<wire::TeamLogo>();
  auto layers = New<List<Ptr<wire::DecalLayer>>>();
  for (int32_t id : decals) {
    auto layer = New<wire::DecalLayer>();
    layer->SetDecalId(id);
    layer->SetScale(scale);
    layers->Add(layer);
  }
  logo->SetLayers(layers);
  return logo;
}

class TeamLogoTest : public ui::testing::UiScreensTest {
 protected:
  // The base fixture goes first, because the injector and the UI root used here come from it.
  void SetUp() override {
    UiScreensTest::SetUp();
    library = DependencyInjector::Resolve<TeamLogoLibrary>();
    holder = SceneObject::Create("Holder", Ui().Root());
  }
  // The holder hangs under the UI root, so its reference is dropped before the base takes the UI
  // down.
  void TearDown() override {
    holder = nullptr;
    UiScreensTest::TearDown();
  }
  Ptr<TeamLogoLibrary> library;
  Ptr<SceneObject> holder;
};

TEST_F(TeamLogoTest, LayersFindTheirPictureByTheAbsoluteDecalIdAndFallBackToTheSmallDefault) {
  // The sign is dropped and the number padded to at least two digits: -5 gives 05, while -123
  // keeps all three. The flag picks the folder, large when true.
  EXPECT_EQ(TeamLogoLibrary::AssetName(-5, false), "TeamLogoSmall/Team_Logo_05");
  EXPECT_EQ(TeamLogoLibrary::AssetName(12, true), "TeamLogo/Team_Logo_12");
  EXPECT_EQ(TeamLogoLibrary::AssetName(-123, true), "TeamLogo/Team_Logo_123");
  EXPECT_EQ(TeamLogoLibrary::AssetName(0, false), "TeamLogoSmall/Team_Logo_00");

  // -3 and 3 must meet in one picture. 999 and 0 have none, yet each still yields a layer, so the
  // count stays four and indexes match the logo's own layers.
  TeamLogoTextured logo = library->LoadTeamLogo(Logo({-3, 3, 999, 0}), true);
  ASSERT_EQ(logo.layers.size(), 4u);
  EXPECT_EQ(logo.layers[0].texture.name, "TeamLogo/Team_Logo_03");
  EXPECT_EQ(logo.layers[0].texture.size, glm::ivec2(256, 256));
  EXPECT_EQ(logo.layers[1].texture.name, "TeamLogo/Team_Logo_03");
  // No such picture, and no picture 00: the small fallback, also for the large size.
  EXPECT_EQ(logo.layers[2].texture.name, "TeamLogoSmall/Default_Logo");
  EXPECT_EQ(logo.layers[3].texture.name, "TeamLogoSmall/Default_Logo");

  // A null logo and one whose layer list was never set both give an empty result.
  EXPECT_TRUE(library->LoadTeamLogo(nullptr, false).layers.empty());
  EXPECT_TRUE(library->LoadTeamLogo(New<wire::TeamLogo>(), false).layers.empty());
}

TEST_F(TeamLogoTest, ANewTeamChoosesAmongTheLargePicturesLessTheReservedOnes) {
  // Taken before any id is reserved, as the baseline for the shorter list below. Ids run downwards
  // from -1.
  std::vector<TeamLogoTextureInfo> all =
      library->LoadAll(DependencyInjector::Resolve<Settings>().get());
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0].id, -1);
  EXPECT_EQ(all[1].id, -2);
  EXPECT_EQ(all[2].id, -3);

  auto record = New<wire::Config>();
  auto team = New<wire::TeamConfig>();
  auto reserved = New<List<int32_t>>();
  reserved->Add(-2);
  team->SetExclusiveTeamLogoDecalIds(reserved);
  record->SetTeam(team);
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->Config()->Update(record);
  std::vector<TeamLogoTextureInfo> offered = library->LoadAll(settings.get());
  // With -2 withheld one entry is gone and -3 moves up from index 2 to index 1.
  EXPECT_EQ(offered.size(), all.size() - 1);
  EXPECT_EQ(offered[1].id, -3);

  Ptr<wire::TeamLogo> chosen = offered[1].ToTeamLogo();
  ASSERT_EQ(chosen->Layers()->Count(), 1);
  const wire::DecalLayer& layer = *chosen->Layers()->operator[](0);
  EXPECT_EQ(layer.DecalId(), -3);
  EXPECT_EQ(layer.Scale(), 1);
  // The optional fields must be present, not merely read as defaults, while the layer's id stays
  // unset.
  EXPECT_TRUE(layer.HasAngle() && layer.HasX() && layer.HasY() && layer.HasFlipped());
  EXPECT_EQ(layer.Color(), 16777215);
  EXPECT_FALSE(layer.HasId());
  // Decal 0 has no picture of its own, so the default logo is drawn with the fallback.
  EXPECT_EQ(TeamLogoLibrary::GetDefaultTeamLogo()->Layers()->operator[](0)->DecalId(), 0);
}

TEST_F(TeamLogoTest, TheApplierFitsTheFirstPictureAndReusesItsLayerObjects) {
  auto rect = holder->AddComponent<UiRect>();
  rect->SetSize({128, 128});
  auto own = holder->AddComponent<UiPicture>();
  auto applier = holder->AddComponent<TeamLogoApplier>();
  applier->useBigTexture = true;  // 256-pixel pictures in a 128-unit element

  applier->ApplyLogo(Logo({-1, -2}, 2));
  // The element's 128 units over the first picture's 256 pixels give 0.5.
  EXPECT_FLOAT_EQ(applier->globalScale, 0.5f);
  ASSERT_EQ(applier->layers.size(), 2u);
  SceneObject* first = applier->layers[0].get();
  EXPECT_EQ(first->Name(), "layer0");
  // The rect keeps the picture's full size; fitting is done by the scale alone, here 2 * 0.5 = 1.
  EXPECT_EQ(first->GetComponent<UiRect>()->Size(), glm::vec2(256, 256));
  EXPECT_FLOAT_EQ(first->GetComponent<UiRect>()->scale.y, 1.0f);  // twice a half
  EXPECT_EQ(first->GetComponent<UiPicture>()->Picture(), "TeamLogo/Team_Logo_01");
  // Later layers lie at a greater depth than earlier ones.
  EXPECT_GT(applier->layers[1]->GetComponent<UiRect>()->depth,
            first->GetComponent<UiRect>()->depth);

  // One layer after two: the list doesn't shrink, the first object is used again and the spare is
  // only switched off.
  applier->ApplyLogo(Logo({-4}));
  ASSERT_EQ(applier->layers.size(), 2u);
  EXPECT_EQ(applier->layers[0].get(), first);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_FALSE(applier->layers[1]->ActiveSelf());

  applier->ApplyLogo(nullptr);  // a missing logo leaves the drawing as it was
  EXPECT_TRUE(first->ActiveSelf());
  // Unlike null, an empty logo is applied: the layers go off and the element's own picture takes
  // the default.
  applier->ApplyLogo(New<wire::TeamLogo>());
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(own->Picture(), TeamLogoApplier::DEFAULT_SPRITE);
  // A picture the game has: a team with an empty logo shows the default shield, not a gap.
  EXPECT_TRUE(FindTeamLogoImage(TeamLogoApplier::DEFAULT_SPRITE));
}

TEST_F(TeamLogoTest, TheControllerHidesAMissingLogoAndDoesNotDriftFromOneLogoToTheNext) {
  Ptr<SceneObject> root = SceneObject::Create("Logo", holder.get());
  auto rootRect = root->AddComponent<UiRect>();
  rootRect->SetSize({64, 64});
  root->AddComponent<UiPicture>();
  // The controller sits on the holder, outside the root that it switches off.
  auto controller = holder->AddComponent<TeamLogoController>();
  controller->logoRoot = root;

  auto moved = Logo({-1, -2, -3}, 2);
  moved->Layers()->operator[](0)->SetX(10);
  controller->Init(moved);
  EXPECT_TRUE(root->ActiveSelf());
  // The root itself draws the first layer, so three layers need only two extra objects.
  EXPECT_EQ(root->GetComponent<UiPicture>()->Picture(), "TeamLogoSmall/Team_Logo_01");
  EXPECT_EQ(controller->logoLayerObjects.size(), 2u);
  EXPECT_EQ(root->Child(0)->Name(), "TeamLogoLayer2");
  // Applying the same logo again must start from the resting place: adding up would give x 20 and
  // scale 4.
  controller->Init(moved);
  EXPECT_EQ(rootRect->Pos(), glm::vec2(10, 0));
  EXPECT_EQ(rootRect->scale, glm::vec2(2, 2));
  EXPECT_EQ(root->ChildCount(), 2);  // the last ones are gone once the frame ends
  Frame();
  // Four children would mean the old layers were kept, none that the new ones went with them.
  EXPECT_EQ(root->ChildCount(), 2);

  // Here null hides the root and drops the layers, whereas the applier ignores it.
  controller->Init(nullptr);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_TRUE(controller->logoLayerObjects.empty());
}

}  // namespace
