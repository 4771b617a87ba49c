// Customizable parts: which variant is shown when the model lacks the one asked for, lazy
// loading, and the errors of a missing variant model.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "car_scene/looks/car_geometry.h"
#include "customization/customizable_part.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

using wire::CarPart;
using V = wire::CustomizationVariant;

namespace {

// Gives each test a temporary asset root holding hood models for the variants r, b and s only, and
// records the errors logged while it runs, so a test can count them.
class CustomizablePartTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/strevo-parts-XXXXXX";
    // mkdtemp writes the chosen name into its argument, which is why the pattern is a writable
    // array and not a string literal.
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ / "Cars/car01");
    // The file name is the part and the variant in lower case, the same form ResourceName returns
    // without the extension.
    for (const char* name : {"hood_r", "hood_b", "hood_s"}) {
      std::ofstream(root_ / "Cars/car01" / (std::string(name) + ".yaml"))
          << "name: " << name << "\n";
    }
    // Read before the root is replaced; TearDown needs it to restore the global setting for later
    // tests.
    previousRoot_ = Resources::Root();
    Resources::SetRoot(root_.string());
    Resources::ClearCache();
    // The observer captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    logId_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors_.emplace_back(text);
    });
    hood_ = SceneObject::Create("hood");
  }
  void TearDown() override {
    LogSink::RemoveObserver(logId_);
    Resources::SetRoot(previousRoot_);
    Resources::ClearCache();
    // With an error code the removal does not throw on a file system error, so a failed cleanup
    // cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  Ptr<CustomizablePart> Part(std::vector<V> variants, bool lazy) {
    // The part receives a raw pointer to the node that hood_ owns, so it must not be used after
    // the fixture is gone.
    auto part = New<CustomizablePart>(hood_.get(), CarPart::HOOD, std::move(variants));
    part->Init(*body_, "Cars/car01/", lazy);
    return part;
  }
  // The names of the shown children of the part's node.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& child : hood_->Children())
      if (child->ActiveSelf()) out.push_back(child->Name());
    return out;
  }

  Runtime runtime_;
  std::filesystem::path root_, previousRoot_;
  int logId_ = 0;
  std::vector<std::string> errors_;
  Ptr<SceneObject> hood_;
  Ptr<CarBodyComponents> body_ = New<CarBodyComponents>();
};

TEST_F(CustomizablePartTest, ShowsTheAskedVariantElseStockThenRThenTheFirst) {
  auto part = Part({V::R, V::B}, false);  // no stock variant: R stands in
  EXPECT_EQ(part->CurrentVariant(), V::R);
  EXPECT_EQ(Shown(), std::vector<std::string>{"hood_r"});
  part->SetVariant(V::B);
  EXPECT_EQ(Shown(), std::vector<std::string>{"hood_b"});
  // Z is not offered and neither is S, so the part goes back to R; it does not stay on B, the
  // variant shown last.
  part->SetVariant(V::Z);  // not offered
  EXPECT_EQ(part->CurrentVariant(), V::R);
  EXPECT_EQ(part->ResourceName(V::B), "Cars/car01/hood_b");
  EXPECT_TRUE(errors_.empty());
  // A model offering nothing shows nothing and says so.
  Ptr<SceneObject> bare = SceneObject::Create("spoiler");
  auto none = New<CustomizablePart>(bare.get(), CarPart::SPOILER, std::vector<V>{});
  none->Init(*body_, "Cars/car01/", false);
  // No error had been logged up to here, so this single one comes from the part without variants.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("CustomizablePart. Can't find any customization variant"),
            std::string::npos);
}

TEST_F(CustomizablePartTest, LazyLoadingLoadsOnlyWhatIsShownAndRetriesAMissingModel) {
  auto part = Part({V::S, V::B, V::C}, true);  // C has no model
  EXPECT_TRUE(part->IsLoaded(V::S));
  EXPECT_FALSE(part->IsLoaded(V::B));
  part->SetVariant(V::C);
  // The model of C cannot be loaded, and the part shows S, the stock variant, instead of nothing.
  EXPECT_EQ(part->CurrentVariant(), V::S);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("CustomizablePart. Asset Cars/car01/hood_c not found!"),
            std::string::npos);
  part->SetVariant(V::C);  // asked again, tried again
  // A failed load is not remembered: the second request looks for the file again and logs a second
  // error.
  EXPECT_EQ(errors_.size(), 2u);
  bool shown = false;
  // The flag is checked right after the call with no frame run in between, so the callback has to
  // fire before SetVariantAsync returns.
  part->SetVariantAsync(V::B, {{Keep{part.get()}, [&](bool ok) { shown = ok; }}});
  EXPECT_TRUE(shown);
  EXPECT_TRUE(part->IsLoaded(V::B));
  EXPECT_EQ(Shown(), std::vector<std::string>{"hood_b"});
  EXPECT_EQ(CarCustomizationLoader::GetCustomizationVariantsForCar("car01"), nullptr);
}

}  // namespace
