/*
 * Checks the reader of the customization tables, text files whose header lines are skipped and
 * whose rows hold an id and a name, and the manager's rim names that rest on them. The fixture
 * points the global resource root at a temporary folder, Write puts a table there and
 * ReadCustomizationAssets turns it into a map from id to name. The last test reads the shipped rim
 * table instead.
 */
#include "customization/customization_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "content/cars/car_table.h"
#include "engine/runtime/resources.h"
#include "ui/text/localization.h"
#include "wire/CustomizationAsset.h"

namespace {

class CustomizationTableTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() /
          ("strevo-customization-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Decals");
    previousRoot_ = Resources::Root();
    Resources::SetRoot(dir);
    Resources::ClearCache();
  }
  void TearDown() override {
    // The root goes back first and the cache is emptied after it, so no table from the temporary
    // folder is left for later tests.
    Resources::SetRoot(previousRoot_);
    Resources::ClearCache();
    std::filesystem::remove_all(dir);
  }
  // The path is relative to the temporary folder and its directory must exist already; a stream
  // that cannot open the file would drop the text silently.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(dir / path) << text;
  }
  std::filesystem::path dir;
  std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(CustomizationTableTest, ReadsIdsAndTrimmedNamesAfterTheHeaders) {
  // The first two lines are skipped unread, commas or not. The row for 3 gives "alurad4": the
  // spaces are trimmed and the third field is ignored.
  Write("Rims.txt", "not, parsed, at all\n,\n3,  alurad4  , extra field\n12,momo2\n");
  auto map = CustomizationManager::ReadCustomizationAssets("Rims", 2);
  ASSERT_EQ(map->Count(), 2);
  EXPECT_EQ(map->At(3), "alurad4");
  EXPECT_EQ(map->At(12), "momo2");
  EXPECT_EQ(map->begin()->first, 3);
}

TEST_F(CustomizationTableTest, BadLinesFailAndAMissingTableIsEmpty) {
  EXPECT_EQ(CustomizationManager::ReadCustomizationAssets("Rims", 2)->Count(), 0);
  // Three faults, one per text: an id that is no number, the id 1 used twice, and an empty line
  // between rows.
  for (const char* text : {"h\nh\nx,name\n", "h\nh\n1,a\n1,b\n", "h\nh\n1,a\n\n2,b\n"}) {
    Write("Decals/Decals.txt", text);
    // Without this the reader could be served the text cached in the round before.
    Resources::ClearCache();
    EXPECT_THROW(CustomizationManager::ReadCustomizationAssets("Decals/Decals", 2),
                 std::runtime_error)
        << text;
  }
}

TEST_F(CustomizationTableTest, RimNamesWithoutATable) {
  CustomizationManager manager;
  EXPECT_FALSE(manager.GetRimsAssetName(0));
  EXPECT_FALSE(manager.GetRimsAssetName(5));
  EXPECT_FALSE(manager.GetRimsName(-1));
  EXPECT_FALSE(manager.GetRimsName(nullptr));
}

// The shipped table: every row names a rim design, once.
TEST(CustomizationManagerTest, ShippedRimTableNamesRealRims) {
  auto rims = CustomizationManager::ReadCustomizationAssets(CustomizationManager::kRimsTable,
                                                            CustomizationManager::kHeaderLines);
  EXPECT_GE(rims->Count(), 190);
  for (const auto& [id, name] : *rims) {
    EXPECT_GT(id, 0);
    EXPECT_TRUE(CarContent::FindRim(name)) << id << " " << name;
  }
  auto manager = DependencyInjector::Resolve<CustomizationManager>();
  auto asset = New<wire::CustomizationAsset>();
  asset->SetId(rims->begin()->first);
  EXPECT_EQ(manager->GetRimsAssetName(asset.get()), rims->begin()->second);

  // The language is global state: it is fixed here so both sides of the comparison use the same
  // texts, and reset at the end.
  Localization::Reset();
  Localization::SetLanguage(Language::English);
  EXPECT_EQ(manager->GetRimsName(asset.get()), Localize("label" + rims->begin()->second));
  EXPECT_EQ(manager->GetRimsName(100000), Localize("label"));
  Localization::Reset();
}
