// Pictures by name: the asset manager's warnings and atlas cache, the naming rules of the
// sprite manager, and the pictures the rules name, present and drawable.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <string>

#include <unistd.h>
#include "core/injector.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_pictures.h"
#include "social/emojis/emoji_settings.h"

#include "platform/data_folders.h"
#include "player/settings.h"
#include "ui/sprites/badge_color_config.h"
#include "ui/sprites/sprite_manager.h"
#include "wire/CarBooster.h"
#include "wire/Consumable.h"
#include "wire/PrizeBoxType.h"
#include "wire/SeasonLeague.h"
#include "wire/SpecialAppearance.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBrand.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace {

class Warnings {
 public:
  Warnings() {
    id_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      if (level != LogLevel::Warning) return;
      std::lock_guard lock(m_);
      lines_.emplace_back(text);
    });
  }
  ~Warnings() { LogSink::RemoveObserver(id_); }
  int Count(std::string_view part) {
    std::lock_guard lock(m_);
    int n = 0;
    for (auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }
  size_t Size() {
    std::lock_guard lock(m_);
    return lines_.size();
  }

 private:
  std::mutex m_;
  std::vector<std::string> lines_;
  int id_ = 0;
};

class SpriteManagerTest : public ::testing::Test {
 protected:
  SpriteManagerTest() {
    previous_ = Resources::Root();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    assets_ = New<UIAssetManager>();
    DependencyInjector::ReplaceComponent<UIAssetManager>(assets_);
    // A fresh local state in a folder of its own: the holiday check reaches the settings and
    // the client, which read the preferences.
    data_ =
        std::filesystem::temp_directory_path() / ("strevo_sprites_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data_ / "cache");
    platform::SetCurrentFolders({data_, data_ / "cache"});
    DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
    sprites_ = New<SpriteManager>();
  }
  ~SpriteManagerTest() override {
    DependencyInjector::ClearCache();
    Resources::SetRoot(previous_);
    std::filesystem::remove_all(data_);
  }

  std::filesystem::path previous_, data_;
  Ptr<UIAssetManager> assets_;
  Ptr<SpriteManager> sprites_;
};

TEST_F(SpriteManagerTest, MissingPicturesWarnAndGiveNothing) {
  Warnings w;
  EXPECT_EQ(assets_->LoadSprite(""), nullptr);
  EXPECT_EQ(w.Count("Sprite  not found!"), 1);
  EXPECT_EQ(assets_->LoadSprite("Nowhere/Nothing", true), nullptr);
  EXPECT_EQ(w.Size(), 1u);
  EXPECT_EQ(assets_->LoadTexture2D(""), nullptr);
  EXPECT_EQ(w.Count("Texture2D  not found!"), 1);
  // A missing atlas warns on every call and is not remembered.
  EXPECT_EQ(assets_->LoadSpriteFromAtlas("x", "NoSuchAtlas"), nullptr);
  EXPECT_EQ(assets_->LoadSpriteFromAtlas("x", "NoSuchAtlas"), nullptr);
  EXPECT_EQ(w.Count("UI Asset Manager. atlas not found - NoSuchAtlas"), 2);
  EXPECT_EQ(assets_->LoadSpriteFromAtlas("Nope", "Main"), nullptr);
  EXPECT_EQ(w.Count("Sprite : Nope, not found in atlas: Main"), 1);
  // Paths that leave the assets are refused like missing ones.
  EXPECT_EQ(assets_->LoadSprite("../secret", true), nullptr);
}

TEST_F(SpriteManagerTest, MainAtlasesOutliveACleanUp) {
  ASSERT_NE(assets_->LoadSpriteFromAtlas("Reward-Gold", "Main"), nullptr);
  ASSERT_NE(assets_->LoadSpriteFromAtlas("country_3", "Flags"), nullptr);
  EXPECT_EQ(assets_->CachedAtlasCount(), 2u);
  assets_->ClearAtlases();
  EXPECT_TRUE(assets_->IsAtlasCached("Main"));
  EXPECT_FALSE(assets_->IsAtlasCached("Flags"));
}

TEST_F(SpriteManagerTest, NamingRules) {
  sprites_->SetChristmasForTests(true);
  EXPECT_EQ(sprites_->GetChestIcon(wire::PrizeBoxType::ELITE)->Name(),
            "Reward-Chest-ELITE.special");
  EXPECT_EQ(sprites_->GetChestSmallIcon(wire::PrizeBoxType::ELITE, false)->Name(),
            "Reward-Chest-Small-ELITE");
  sprites_->SetChristmasForTests(false);
  EXPECT_EQ(sprites_->GetChestIcon(wire::PrizeBoxType::ELITE)->Name(), "Reward-Chest-ELITE");
  EXPECT_EQ(sprites_->GetSeasonLeagueOrQualificationIcon(wire::SeasonLeague::GOLD)->Name(),
            "LeagueIcon3");
  EXPECT_EQ(sprites_->GetSeasonLeagueOrQualificationIcon(std::nullopt)->Name(), "LeagueIconQ");
  EXPECT_EQ(sprites_->GetBrandSprite("Marrow Motors")->Name(), "MarrowMotors");
  EXPECT_EQ(sprites_->GetCountryIcon(3)->PictureName(), "sprites/Flags/country_3");
  {
    // A country the game has no flag for shows the unknown flag, without a missing-picture
    // warning.
    Warnings none;
    EXPECT_EQ(sprites_->GetCountryIcon(100)->PictureName(), "sprites/Flags/country_0");
    EXPECT_EQ(sprites_->GetCountryIcon(100)->PictureName(), "sprites/Flags/country_0");
    EXPECT_EQ(none.Count("not found in atlas"), 0);
  }
  EXPECT_EQ(sprites_->GetFundIconBig()->PictureName(), "sprites/PremiumShop/stv.cash.professional");
  EXPECT_THROW(sprites_->GetChestIconBig(static_cast<wire::PrizeBoxType>(9)), std::out_of_range);
  Warnings w;
  EXPECT_EQ(sprites_->GetConsumableIcon(static_cast<wire::Consumable>(0)), nullptr);
  EXPECT_EQ(w.Count("Sprite : Consumable-0, not found in atlas: Main"), 1);
  EXPECT_EQ(sprites_->GetDriftCarOfferSprite("gt_r", true), nullptr);
  EXPECT_EQ(w.Count("Sprite DriftOffer/driftofferbanner_gt_r not found!"), 1);
  // A branded blueprint falls back quietly to the plain picture of its category and unit.
  auto bp = New<wire::UpgradeBlueprint>();
  bp->SetBrand(wire::UpgradeBrand::DUZI);
  bp->SetPlusPoints(2);
  bp->SetCategory(wire::UpgradeCategory::TIRES);
  bp->SetUnit(wire::UpgradeUnit::UNIT_2);
  EXPECT_EQ(sprites_->GetUpgradeUnitImage(*bp)->PictureName(), "sprites/Upgrades/c4p1");
}

TEST_F(SpriteManagerTest, EveryNamedPictureIsThereAndDraws) {
  Warnings w;
  std::vector<Ptr<UiSprite>> all;
  for (int i = 1; i <= 9; ++i)
    all.push_back(sprites_->GetConsumableIcon(static_cast<wire::Consumable>(i)));
  for (int i = 1; i <= 3; ++i) {
    const auto t = static_cast<wire::PrizeBoxType>(i);
    all.push_back(sprites_->GetChestIcon(t));
    all.push_back(sprites_->GetChestSmallIcon(t, true));
    all.push_back(sprites_->GetChestIconBig(t));
    all.push_back(sprites_->GetPrizeboxBackground(t));
  }
  for (int i = 1; i <= 4; ++i)
    all.push_back(sprites_->GetBoosterIcon(static_cast<wire::CarBooster>(i)));
  for (int i = 1; i <= 5; ++i) {
    all.push_back(sprites_->GetSeasonLeagueOrQualificationIcon(static_cast<wire::SeasonLeague>(i)));
  }
  for (int c = 0; c <= 6; ++c) {
    all.push_back(sprites_->GetUpgradeCategorySprite(static_cast<wire::UpgradeCategory>(c)));
    for (int u = 0; u <= 4; ++u) {
      all.push_back(sprites_->GetUpgradeUnitImage(static_cast<wire::UpgradeCategory>(c),
                                                  static_cast<wire::UpgradeUnit>(u)));
    }
  }
  for (int a = 0; a <= 7; ++a) {
    all.push_back(
        sprites_->GetManufacturerLogo(std::nullopt, static_cast<wire::UpgradeAttribute>(a)));
  }
  for (SmileType s : {SmileType::Fun, SmileType::Angry, SmileType::EngineCrashed}) {
    all.push_back(sprites_->GetSmileSprite(s));
  }
  all.push_back(sprites_->GetFundIcon());
  all.push_back(sprites_->GetPremiumFundIcon());
  all.push_back(sprites_->GetTicketIcon(true));
  all.push_back(sprites_->GetTicketIcon(false));
  all.push_back(sprites_->GetUpgradeUnitImageUnknown());
  // Every holiday a server may run has its quest's character and collectible.
  for (int h = 13; h <= 31; ++h) {
    all.push_back(sprites_->GetHolidayCharacter(static_cast<wire::SpecialAppearance>(h)));
    all.push_back(sprites_->GetHolidayCollectible(static_cast<wire::SpecialAppearance>(h)));
  }
  all.push_back(sprites_->GetCareerOfferCarSprite("unknown_car"));  // falls back, after a warning
  EXPECT_EQ(w.Size(), 1u);
  ui::testing::UiFixture f;
  f.resources().Pictures().SetFileReader([](std::string_view name) {
    return Resources::LoadBytes("ui/" + std::string(name) + ".svg");
  });
  for (const auto& s : all) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(f.resources().Pictures().Get(s->PictureName(), 64).kind, UiPictureEntry::Kind::Image)
        << s->PictureName();
  }
}

}  // namespace

namespace {

// An item shown by its picture shows which kind it is: each of the ten improvers (in rewards,
// crates and on the wheel) and each of the four suspension kits (on the tuning screen).
TEST_F(SpriteManagerTest, ItemsOfDifferentKindsHavePicturesOfTheirOwn) {
  ui::testing::UiFixture f;
  f.resources().Pictures().SetFileReader([](std::string_view name) {
    return Resources::LoadBytes("ui/" + std::string(name) + ".svg");
  });
  std::vector<Ptr<UiSprite>> improvers, kits, passes, driftControls;
  for (int i = 0; i <= 9; ++i)
    improvers.push_back(
        sprites_->GetImpoverSprite(static_cast<wire::UpgradeBlueprintImproverType>(i)));
  for (int i = 1; i <= 4; ++i) {
    wire::SuspensionTuningUpgrade kit;
    kit.SetType(static_cast<wire::SuspensionTuningType>(i));
    kits.push_back(sprites_->GetSuspensionUgradeImage(kit));
  }
  for (int i = 0; i <= 3; ++i)
    passes.push_back(
        sprites_->GetSubscriptionBackground(static_cast<wire::SubscriptionSubType>(i)));
  for (int i = 0; i <= 10; ++i)
    driftControls.push_back(sprites_->GetDriftControlIcon(static_cast<wire::DriftHudControl>(i)));
  // One holiday of each kind: the later ones of a kind wear the same pictures.
  std::vector<Ptr<UiSprite>> characters, collectibles;
  for (int h : {1, 13, 14, 15, 16, 18, 21, 23, 24, 25, 26, 31}) {
    characters.push_back(sprites_->GetHolidayCharacter(static_cast<wire::SpecialAppearance>(h)));
    collectibles.push_back(
        sprites_->GetHolidayCollectible(static_cast<wire::SpecialAppearance>(h)));
  }
  for (const auto* group :
       {&improvers, &kits, &passes, &driftControls, &characters, &collectibles}) {
    std::set<std::string> pictures;
    for (const Ptr<UiSprite>& s : *group) {
      ASSERT_NE(s, nullptr);
      const auto bytes = Resources::LoadBytes("ui/" + s->PictureName() + ".svg");
      ASSERT_TRUE(bytes && !bytes->empty()) << s->PictureName();
      EXPECT_TRUE(pictures.insert(std::string(bytes->begin(), bytes->end())).second)
          << s->PictureName() << " looks like another kind's";
      EXPECT_EQ(f.resources().Pictures().Get(s->PictureName(), 64).kind,
                UiPictureEntry::Kind::Image)
          << s->PictureName();
    }
  }
}

TEST_F(SpriteManagerTest, BadgeColoursComeFromTheirAsset) {
  auto badges = assets_->GetBadgeConfig();
  ASSERT_TRUE(badges);
  UiColor white{0xFFFFFFFF};
  EXPECT_EQ(badges->discountConfig.TextColor, white);
  EXPECT_NE(badges->discountConfig.SpriteColor, white);
  EXPECT_NE(badges->outOfStockConfig.SpriteColor, badges->inStockConfig.SpriteColor);
}

}  // namespace

// The flag that stands in for a country the game does not know belongs to no country: one even
// field, where a real flag's stripes would put different colours at its two ends.
TEST(UnknownFlagTest, IsOneNeutralFieldAndNoCountrysStripes) {
  const std::string path = ui::testing::SourceDir() + "/assets/ui/sprites/Flags/country_0.svg";
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  auto at = [rgba](int x, int y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    const uint8_t* p = row + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const int w = rgba->w, h = rgba->h;
  // Samples inside the border, away from the middle's mark: the four corners' regions.
  const std::array<int, 3> field = at(w / 8, h / 6);
  for (auto [x, y] :
       {std::pair{w * 7 / 8, h / 6}, std::pair{w / 8, h * 5 / 6}, std::pair{w * 7 / 8, h * 5 / 6}})
    EXPECT_EQ(at(x, y), field) << x << "," << y;
  // A muted field: no channel far from the others, as the game's slate greys are.
  EXPECT_LT(std::max({field[0], field[1], field[2]}) - std::min({field[0], field[1], field[2]}),
            64);
  SDL_FreeSurface(rgba);
}

// A blueprint's small picture wears the colour of its plus points, the one its tiles wear
// (grey, blue, yellow, black): a stage that pays a yellow or black card must not show blue.
TEST(BlueprintPictureTest, EachPlusPointsPictureWearsItsColour) {
  const std::array<std::array<int, 3>, 4> colours{
      {{108, 108, 108}, {25, 79, 117}, {154, 118, 1}, {40, 40, 40}}};
  for (int points = 0; points <= 3; ++points) {
    const std::string path = ui::testing::SourceDir() +
                             "/assets/ui/sprites/Main/Reward-Blueprint-Small-" +
                             std::to_string(points) + ".svg";
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // A spot of the field clear of its grid lines and of the "+N".
    const int x = rgba->w * 34 / 128, y = rgba->h * 50 / 128;
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const std::array<int, 3> field{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(field[c], colours[points][c], 6) << "+" << points << " channel " << c;
  }
}
