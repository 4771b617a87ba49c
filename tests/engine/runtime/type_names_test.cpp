// Types are found by name: a namespaced type by its full name, and by its short name while no
// other type has it; a type outside any namespace keeps its name whatever registers after it.
#include <gtest/gtest.h>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class NameTwin : public Object {
  REFLECTED;
};
namespace twins {
class NameTwin : public Object {
  REFLECTED;
};
class OnlyHere : public Object {
  REFLECTED;
};
}  // namespace twins

REFLECT(NameTwin, Object);
REFLECT(twins::NameTwin, Object);
REFLECT(twins::OnlyHere, Object);

namespace {

TEST(TypeNames, AShortNameNeverTakesAGlobalTypesName) {
  EXPECT_EQ(TypeInfo::Find("NameTwin"), &NameTwin::StaticType());
  EXPECT_EQ(TypeInfo::Find("twins::NameTwin"), &twins::NameTwin::StaticType());
  EXPECT_EQ(TypeInfo::Find("OnlyHere"), &twins::OnlyHere::StaticType());
}

}  // namespace
