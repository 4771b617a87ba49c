/*
 * Checks the table that ties a car class and tier to a level, read in both directions, and the
 * icon and display names built from such a pair. Lookup from a pair gives one level, while lookup
 * from a level gives an ordered list, so the list tests compare order as well as content. The name
 * tests replace the server texts for their duration and put them back to empty at the end.
 */
#include "cars/car_class_level_extensions.h"

#include <gtest/gtest.h>

#include "core/prefs_fixture.h"
#include "ui/text/localization.h"

#include <utility>
#include <vector>

#include "wire/CarClassTier.h"

using namespace CarClassLevelExtensions;
using wire::CarClass;
using wire::CarClassLevel;
using wire::Tier;

namespace {

// Copies the records into plain pairs so that whole lists compare by value and in order. The list
// is kept in a local because the loop needs it alive until the end.
std::vector<std::pair<CarClass, Tier>> Pairs(CarClassLevel level, bool fun) {
  std::vector<std::pair<CarClass, Tier>> out;
  auto list = ToClassTierKeysList(level, fun);
  for (const auto& p : *list) out.emplace_back(p->CarClass(), p->Tier());
  return out;
}

}  // namespace

TEST(CarClassLevelTest, LevelsOfPairs) {
  struct Case {
    Tier tier;
    CarClass cls;
    CarClassLevel level;
  } cases[] = {
      {Tier::STREET, CarClass::COMPACT_SPORTS, CarClassLevel::D},
      {Tier::STREET, CarClass::STREET_RACER, CarClassLevel::C},
      {Tier::STREET, CarClass::MODERN_MUSCLE, CarClassLevel::A_A1},
      {Tier::RACE, CarClass::SUPERCAR, CarClassLevel::A_A1_S},
      {Tier::RACE, CarClass::EXOTIC, CarClassLevel::S1},
      // No entry: the street supercar and every pro pair.
      {Tier::STREET, CarClass::SUPERCAR, CarClassLevel::D},
      {Tier::PRO, CarClass::EXOTIC, CarClassLevel::D},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetCarClassLevel(c.tier, c.cls), c.level)
        << static_cast<int>(c.tier) << "/" << static_cast<int>(c.cls);
  }
  // The tier can also be read from the level alone, with no class given.
  EXPECT_EQ(GetTier(CarClassLevel::S1), Tier::RACE);
  EXPECT_EQ(GetTier(CarClassLevel::B), Tier::STREET);
}

TEST(CarClassLevelTest, PairsOfALevelInTableOrder) {
  using P = std::pair<CarClass, Tier>;
  EXPECT_EQ(Pairs(CarClassLevel::B, false),
            (std::vector<P>{{CarClass::MODERN_SPORTS, Tier::STREET}}));
  // The flag adds the FUN pair in its table position, here ahead of the pair returned without it.
  EXPECT_EQ(
      Pairs(CarClassLevel::B, true),
      (std::vector<P>{{CarClass::FUN, Tier::STREET}, {CarClass::MODERN_SPORTS, Tier::STREET}}));
  EXPECT_EQ(Pairs(CarClassLevel::A_A1_S, false),
            (std::vector<P>{{CarClass::LUXURY_SPORTS, Tier::RACE},
                            {CarClass::SUPERCAR, Tier::RACE},
                            {CarClass::MODERN_MUSCLE, Tier::RACE}}));
  // The race tier comes first, its classes in the ladder's own order, not by name.
  EXPECT_EQ(Pairs(CarClassLevel::D_C, false),
            (std::vector<P>{{CarClass::COMPACT_SPORTS, Tier::RACE},
                            {CarClass::STREET_RACER, Tier::RACE}}));
  EXPECT_EQ(Pairs(CarClassLevel::A_A1, false),
            (std::vector<P>{{CarClass::LUXURY_SPORTS, Tier::STREET},
                            {CarClass::MODERN_MUSCLE, Tier::STREET}}));
  // A level outside the ladder has no pairs.
  EXPECT_TRUE(Pairs(static_cast<CarClassLevel>(9), true).empty());
}

class CarClassNames : public PrefsTest {};

TEST_F(CarClassNames, IconAndDisplayNames) {
  // Answers a single key, so the "D" in the display names below is known to come from this text
  // and not from the game's own.
  Localization::SetServerTexts([](::Language, std::string_view key) -> std::optional<std::string> {
    if (key == "CarClass_1") return "D";
    return std::nullopt;
  });
  auto pair = New<wire::CarClassTier>();
  pair->SetTier(wire::Tier::STREET);
  pair->SetCarClass(wire::CarClass::COMPACT_SPORTS);
  EXPECT_EQ(CarClassLevelExtensions::GetIconName(*pair), "Class_d-street");
  EXPECT_EQ(CarClassLevelExtensions::GetName(*pair), "STREETD");
  EXPECT_EQ(CarClassLevelExtensions::GetNameForUser(*pair), "STREET D");
  EXPECT_EQ(CarClassLevelExtensions::GetIconName(wire::CarClassTierCode::sD), "Class_d-street");
  // A code outside the enumeration gives no name at all, rather than the icon of some default
  // class.
  EXPECT_EQ(CarClassLevelExtensions::GetIconName(static_cast<wire::CarClassTierCode>(99)),
            std::nullopt);
  // The text source is shared static state, so the stub must be removed or later tests would read
  // from it. Failed EXPECT checks do not end the test, so they cannot skip this line.
  Localization::SetServerTexts({});
}
