// Where the player stands towards a team, and the boosters a team may run.
#include "teams/team_rules.h"

#include <gtest/gtest.h>

#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Config.h"
#include "wire/Profile.h"
#include "wire/Team.h"
#include "wire/TeamBonus.h"
#include "wire/TeamConfig.h"
#include "wire/TeamPosition.h"

namespace {

// A profile reads the player's settings from the data folder, so each test gets one of its own.
class TeamRulesTest : public testing::Test {
 protected:
  // Members are built before the constructor body runs, so folder_ already has its path here even
  // though it is declared below. GoogleTest builds a new fixture for each test, which gives each
  // one a separate folder, with the cache inside it.
  TeamRulesTest() {
    platform::SetCurrentFolders({folder_.path(), folder_.path() / "cache"});
    platform::CurrentFolders().Create();
  }
  testing_support::TempFolder folder_;
};

// Zero for teamId and nullopt for position leave those fields unset on the record, so "no team" is
// tested as absent fields rather than as a stored zero.
Ptr<Profile> Player(int64_t teamId, std::optional<wire::TeamPosition> position) {
  auto record = New<wire::Profile>();
  record->SetId(1);
  if (teamId) record->SetTeamId(teamId);
  if (position) record->SetTeamPosition(*position);
  return New<Profile>(record, nullptr, nullptr);
}

Ptr<wire::Team> TeamOf(int64_t id) {
  auto team = New<wire::Team>();
  team->SetId(id);
  return team;
}

// Each check that returns true adds its letter, so one string compare covers all eight checks,
// including those that must stay false. The roles overlap: the leader of 7 gives "ml" for team 7
// and "MLg" for team 8, while a candidate of 7 is still a guest of both.
TEST_F(TeamRulesTest, ThePlayerIsSeenAsCandidateMemberLeaderOrGuestOfEachTeam) {
  using P = wire::TeamPosition;
  struct Case {
    const char* who;
    int64_t teamId;
    std::optional<P> position;
    // For team 7 and for team 8: candidate, member, leader, free guest, guest.
    const char* seven;
    const char* eight;
  };
  // Letters: c candidate of it, C candidate of another, m member of it, M member of another,
  // l leader of it, L leader of another, f free guest, g guest.
  const Case cases[] = {
      {"no team", 0, std::nullopt, "fg", "fg"},
      {"a petition to 7", 7, P::CANDIDATE, "cg", "Cg"},
      {"a member of 7", 7, P::MEMBER, "m", "Mg"},
      {"the leader of 7", 7, P::LEADER, "ml", "MLg"},
  };
  for (const Case& c : cases) {
    Ptr<Profile> player = Player(c.teamId, c.position);
    for (auto [id, expected] : {std::pair{7, c.seven}, std::pair{8, c.eight}}) {
      // The pointer holds the team for the whole pass, because the checks take it by reference.
      const Ptr<wire::Team> kept = TeamOf(id);
      const wire::Team& team = *kept;
      std::string got;
      // The order of these checks fixes the order of the letters, so moving one means rewriting
      // the expected strings in the table.
      if (Team::CheckUserIsTeamCandidate(team, *player)) got += 'c';
      if (Team::CheckUserIsOtherTeamCandidate(team, *player)) got += 'C';
      if (Team::CheckUserIsTeamMember(team, *player)) got += 'm';
      if (Team::CheckUserIsOtherTeamMember(team, *player)) got += 'M';
      if (Team::CheckUserIsTeamLeader(team, *player)) got += 'l';
      if (Team::CheckUserIsOtherTeamLeader(team, *player)) got += 'L';
      if (Team::CheckUserIsFreeGuest(team, *player)) got += 'f';
      if (Team::CheckUserIsGuest(team, *player)) got += 'g';
      EXPECT_EQ(got, expected) << c.who << ", team " << id;
    }
  }
}

// No id is set here, which the HasId check further down relies on.
Ptr<wire::TeamBonus> Variant(wire::TeamBonusType type, int32_t rating, int32_t price,
                             bool active = true) {
  auto bonus = New<wire::TeamBonus>();
  bonus->SetType(type);
  bonus->SetRequiredRating(rating);
  bonus->SetBonusPointsPrice(price);
  bonus->SetActive(active);
  return bonus;
}

TEST_F(TeamRulesTest, EveryBoosterTypeIsListedWithTheCheapestWayInWhenTheTeamHasNone) {
  using T = wire::TeamBonusType;
  Settings settings;
  auto config = New<wire::Config>();
  auto team = New<wire::TeamConfig>();
  auto bonuses = New<List<Ptr<wire::TeamBonus>>>();
  bonuses->Add(Variant(T::BLUEPRINT_DROP, 500, 30));
  bonuses->Add(Variant(T::BLUEPRINT_DROP, 200, 50));
  bonuses->Add(Variant(T::BLUEPRINT_DROP, 200, 40));
  bonuses->Add(Variant(T::BLUEPRINT_DROP, 100, 10, false));  // not offered
  // Configured as active and with the lowest demands, yet the lookup below must return no variants
  // for this type.
  bonuses->Add(Variant(T::RANDOM_CONSUMABLE_NON_SPONSORED_EVENT, 1, 1));
  bonuses->Add(Variant(T::CREW_COOLDOWN, 300, 20));
  team->SetBonuses(bonuses);
  config->SetTeam(team);
  settings.Config()->Update(config);
  // The call takes no Settings, so what it clears is not tied to this test's object. It has to
  // come before the first lookup, and is repeated at the end because settings is a local.
  TeamBonus::ResetDefaultBoosterVariantsForTests();

  // Four variants are configured for this type and the inactive one is left out.
  EXPECT_EQ(TeamBonus::GetDefaultBoosterVariants(T::BLUEPRINT_DROP, &settings)->Count(), 3);
  EXPECT_EQ(
      TeamBonus::GetDefaultBoosterVariants(T::RANDOM_CONSUMABLE_NON_SPONSORED_EVENT, &settings)
          ->Count(),
      0);

  auto shown = TeamOf(7);
  shown->SetRating(150);
  auto own = New<List<Ptr<wire::TeamBonus>>>();
  // The config also has this type, at rating 300 and price 20; the team's own entry must win over
  // it.
  own->Add(Variant(T::CREW_COOLDOWN, 100, 5));
  shown->SetBonuses(own);
  auto all = Team::GetBoostersAllTypes(*shown, &settings);
  ASSERT_EQ(all->Count(), 4);
  EXPECT_EQ(all->operator[](0)->Type(), T::BLUEPRINT_DROP);
  // The lowest required rating decides first, then the lowest price: 200 beats 500, and at 200 the
  // price 40 beats 50. The inactive variant at 100 would otherwise have won.
  EXPECT_EQ(all->operator[](0)->RequiredRating(), 200);
  EXPECT_EQ(all->operator[](0)->BonusPointsPrice(), 40);
  EXPECT_FALSE(all->operator[](0)->HasId());
  // The team's rating of 150 is below the required 200.
  EXPECT_TRUE(all->operator[](0)->Locked());
  EXPECT_EQ(all->operator[](1)->Type(), T::ADDITIONAL_CONSUMABLE_SPONSORED_EVENT);
  EXPECT_TRUE(all->operator[](1)->Locked());  // nothing configured: out of reach
  EXPECT_EQ(all->operator[](2).get(), own->operator[](0).get());  // the team's own, marked in place
  EXPECT_FALSE(own->operator[](0)->Locked());
  // This type is in neither the config nor the team's list, but still gets its place.
  EXPECT_EQ(all->operator[](3)->Type(), T::CREW_PROMOTER_COOLDOWN_IN_MINUTES);

  // The limit is inclusive: a rating of exactly 200 opens the variant that requires 200.
  shown->SetRating(200);
  EXPECT_FALSE(Team::GetBoostersAllTypes(*shown, &settings)->operator[](0)->Locked());
  TeamBonus::ResetDefaultBoosterVariantsForTests();
}

}  // namespace
