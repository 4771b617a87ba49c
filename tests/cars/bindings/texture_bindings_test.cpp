// Texture widgets that follow a brand name or a rim id.
#include <gtest/gtest.h>

#include "cars/bindings/texture_bindings.h"
#include "cars/car_asset_manager.h"
#include "customization/car_customization_data.h"
#include "engine/binding/data_context.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_texture.h"
#include "engine/ui/ui_fixture.h"

namespace {

class VMCar : public BindingContext {
 public:
  Property<std::string> Brand{this, "Brand"};
  Property<std::string> Rim{this, "Rim"};
  Property<Ptr<Texture2D>> Avatar{this, "Avatar"};
};

// Names the pictures without looking for them, and counts the logo look-ups.
class NamingAssets : public CarAssetManager {
 public:
  int logos = 0;
  std::string GetBrandLogo(const std::string& brand) override {
    ++logos;
    std::string name;
    // Spaces are left out, so "Iron Vale" gives "sprites/Brands/IronVale".
    for (char c : brand)
      if (c != ' ') name += c;
    return "sprites/Brands/" + name;
  }
  std::string GetRimThumbnail(const std::string& id) override {
    return "sprites/RimThumbnails/" + id;
  }
};

class TextureBindingsTest : public ::testing::Test {
 protected:
  // The members are built before this body runs. The naming assets and the context are therefore
  // both in place before a test creates a binding under the screen.
  TextureBindingsTest() {
    DependencyInjector::ReplaceComponent<CarAssetManager>(assets_);
    screen_ = SceneObject::Create("Screen", f_.root());
    screen_->AddComponent<DataContext>()->SetContext(vm_);
  }
  ~TextureBindingsTest() override { DependencyInjector::ClearCache(); }
  // Makes a widget of 120 by 60 under the screen and binds a K on it to the given path. The size
  // is set before the binding is added, so it is the size the binding remembers.
  template <class K>
  K* Bound(const std::string& path, TkTexture*& texture) {
    auto o = SceneObject::Create("Texture", screen_.get());
    texture = o->AddComponent<TkTexture>().get();
    texture->SetDimensions(120, 60);
    auto* k = o->AddComponent<K>().get();
    k->path = path;
    k->UpdateBinding();
    return k;
  }

  // Declared first and so destroyed last, after the screen that hangs under its root.
  ui::testing::UiFixture f_;
  Ptr<NamingAssets> assets_ = New<NamingAssets>();
  Ptr<SceneObject> screen_;
  Ptr<VMCar> vm_ = New<VMCar>();
};

TEST_F(TextureBindingsTest, BrandLogoLoadsOnceAndGoesWhenUnbound) {
  TkTexture* texture = nullptr;
  auto* binding = Bound<BrandTextureBinding>("Brand", texture);
  EXPECT_EQ(texture->Texture(), "");  // no brand yet
  vm_->Brand.Set("Iron Vale");
  EXPECT_EQ(texture->Texture(), "sprites/Brands/IronVale");
  // Changes the size without the binding knowing, so the 120 by 60 seen after the next brand must
  // have been put back by the binding.
  texture->SetDimensions(10, 10);
  vm_->Brand.Set("Arvik");
  EXPECT_EQ(texture->Width(), 120);  // the size it had at creation
  EXPECT_EQ(texture->Height(), 60);
  int before = assets_->logos;
  binding->UpdateBinding();  // unbinds (the logo goes), binds and applies the same brand
  EXPECT_EQ(assets_->logos, before + 1);
  vm_->Brand.changed.Fire();
  EXPECT_EQ(assets_->logos, before + 1);  // shown already: not loaded again
  // Destroying the binding also takes away the logo it had set.
  Destroy(binding);
  EXPECT_EQ(texture->Texture(), "");
}

TEST_F(TextureBindingsTest, RimThumbnailKeepsItsPictureForAnEmptyId) {
  TkTexture* texture = nullptr;
  auto* binding = Bound<CustomRimsTextureBinding>("Rim", texture);
  vm_->Rim.Set("r12");
  EXPECT_EQ(texture->Texture(), "sprites/RimThumbnails/r12");
  vm_->Rim.Set("");
  EXPECT_EQ(texture->Texture(), "sprites/RimThumbnails/r12");
  // The id is already empty when the binding is renewed. With this flag set, neither the renewal
  // nor the empty id may clear the picture.
  binding->keepTextureReference = true;
  binding->UpdateBinding();
  vm_->Rim.Set("");
  EXPECT_EQ(texture->Texture(), "sprites/RimThumbnails/r12");
}

TEST_F(TextureBindingsTest, AvatarFitsTheBoxOrShowsTheOwnPicture) {
  auto o = SceneObject::Create("Avatar", screen_.get());
  auto* texture = o->AddComponent<TkTexture>().get();
  // Picture and size are set before the binding is added, which makes them the ones to return to
  // when there is no avatar.
  texture->SetTexture("sprites/Misc/Ticket-Drag");
  texture->SetDimensions(100, 100);
  auto* binding = o->AddComponent<AvatarTextureBinding>().get();
  binding->path = "Avatar";
  binding->UpdateBinding();
  // The wider side sets the scale: 100 / 200 is 0.5, so the height becomes 50 and the picture
  // keeps its shape.
  vm_->Avatar.Set(New<Texture2D>(200, 100));
  EXPECT_EQ(texture->Width(), 100);  // fitted into the box of creation
  EXPECT_EQ(texture->Height(), 50);
  // A null avatar brings back the size as well as the picture, so the height goes from 50 to 100
  // again.
  vm_->Avatar.Set(nullptr);
  EXPECT_EQ(texture->Texture(), "sprites/Misc/Ticket-Drag");
  EXPECT_EQ(texture->Height(), 100);
}

}  // namespace
