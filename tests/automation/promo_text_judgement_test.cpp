// How the dealer's promotion scenarios judge what the listed cars show.
#include <gtest/gtest.h>

#include "automation/scenarios/ui_test_tuning_atelier.h"

namespace {

using PromoTextJudgement::Compare;
using PromoTextJudgement::Misses;

// A miss needs at least one found text and no match between any found and any expected text;
// finding nothing is not a miss.
TEST(PromoTextJudgementTest, AListMissesOnlyWhenNoneOfItsTextsPasses) {
  const std::vector<std::string> sale = {"SALE!"};
  const std::vector<std::string> custom = {"CUSTOM BUILD", "CUSTOM TUNED"};
  struct Case {
    const char* what;
    std::vector<std::string> found;
    std::vector<std::string> expected;
    Compare how;
    bool misses;
  };
  // The two containing modes look in opposite directions: "SALE!\n20%" contains the expected
  // "SALE!", while "CUSTOM" is contained in the expected "CUSTOM BUILD". Every string contains the
  // empty one, so an empty found text has to be ruled out separately or it would pass.
  const Case cases[] = {
      {"nothing found cannot miss", {}, sale, Compare::Exact, false},
      {"exact text passes", {"CUSTOM TUNED"}, custom, Compare::Exact, false},
      {"one passing text of several is enough",
       {"IN STOCK", "CUSTOM BUILD"},
       custom,
       Compare::Exact,
       false},
      {"exact compares case", {"custom build"}, custom, Compare::Exact, true},
      {"a sale with its percentage passes by containing",
       {"SALE!\n20%"},
       sale,
       Compare::FoundContainsExpected,
       false},
      {"a sale with its percentage is not exact", {"SALE!\n20%"}, sale, Compare::Exact, true},
      {"a part of an expected text passes",
       {"CUSTOM"},
       custom,
       Compare::ExpectedContainsFound,
       false},
      {"an empty text is no part of an expected one",
       {""},
       custom,
       Compare::ExpectedContainsFound,
       true},
      {"more text around an expected one misses",
       {"NEW CUSTOM BUILD!"},
       custom,
       Compare::ExpectedContainsFound,
       true},
  };
  // The case's description is printed on a failure, since all cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(Misses(c.found, c.expected, c.how), c.misses) << c.what;
}

}  // namespace
