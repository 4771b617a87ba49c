/*
 * Runs ImproversUtils::ToUniversal over a table of input and expected types: five car-bound
 * improvers that must change and three universal ones that must come back unchanged.
 */
#include "upgrades/inventory/improvers_utils.h"

#include <gtest/gtest.h>

#include "wire/record.h"

namespace {

using T = wire::UpgradeBlueprintImproverType;

// Each car's own improver has its universal twin; a universal one is its own.
TEST(ImproversUtils, EachImproverTypeHasItsUniversalTwin) {
  const std::pair<T, T> cases[] = {{T::UPGRADE_1, T::UNIVERSAL_UPGRADE_1},
                                   {T::UPGRADE_2, T::UNIVERSAL_UPGRADE_2},
                                   {T::MODIFY_1, T::UNIVERSAL_MODIFY_1},
                                   {T::MODIFY_2, T::UNIVERSAL_MODIFY_2},
                                   {T::MODIFY_3, T::UNIVERSAL_MODIFY_3},
                                   {T::UNIVERSAL_UPGRADE_1, T::UNIVERSAL_UPGRADE_1},
                                   {T::UNIVERSAL_MODIFY_2, T::UNIVERSAL_MODIFY_2},
                                   {T::UNIVERSAL_MODIFY_3, T::UNIVERSAL_MODIFY_3}};
  // EXPECT_EQ lets the loop continue after a mismatch, and the streamed enum name shows which
  // input failed, so one wrong row cannot hide another.
  for (const auto& [type, twin] : cases)
    EXPECT_EQ(ImproversUtils::ToUniversal(type), twin) << wire::EnumName(type);
}

}  // namespace
