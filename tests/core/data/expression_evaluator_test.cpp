/*
 * Tests access to members through text paths, resolved by the reflection tables registered below.
 * With an object the path starts at its members; with a null object the first part names a class
 * and the next a static member. Failures are reported as std::runtime_error, and their messages
 * are part of what is checked.
 */
#include "core/data/expression_evaluator.h"

#include "core/prefs_fixture.h"
#include "engine/runtime/reflection.h"

namespace {

class Engine : public Object {
  REFLECTED;

 public:
  int power = 300;
  int Rev(int by) { return power + by; }
};

class Car : public Object {
  REFLECTED;

 public:
  Ptr<Engine> engine = New<Engine>();
  std::string name = "coupe";
  std::string Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }
};

}  // namespace

REFLECT(Engine, Object, FIELD(power), METHOD(Rev));
// The field name is not registered itself, so paths reach it through the property Name, backed by
// Name() and SetName().
REFLECT(Car, Object, FIELD(engine), PROPERTY(Name));

using ExpressionEvaluatorTest = PrefsTest;

TEST_F(ExpressionEvaluatorTest, WalksReflectedMembersByPath) {
  auto car = New<Car>();
  EXPECT_EQ(ExpressionEvaluator::GetValue(car.get(), "engine.power").AsInt(), 300);
  ExpressionEvaluator::SetValue(car.get(), "engine.power", Value(350));
  EXPECT_EQ(car->engine->power, 350);
  ExpressionEvaluator::SetValue(car.get(), "Name", Value(std::string("roadster")));
  EXPECT_EQ(car->name, "roadster");
  // Rev adds its argument to the power set above: 350 + 5 = 355.
  EXPECT_EQ(ExpressionEvaluator::Invoke(car->engine.get(), "Rev()", {Value(5)}).AsInt(), 355);
  try {
    ExpressionEvaluator::GetValue(car.get(), "engine.torque");
    FAIL();
  } catch (const std::runtime_error& e) {
    // Only the start is compared, since the message goes on after this text.
    EXPECT_TRUE(std::string(e.what()).starts_with("Field torque not found in ")) << e.what();
  }
  EXPECT_THROW(ExpressionEvaluator::GetField(nullptr, "x"), std::runtime_error);
}

TEST_F(ExpressionEvaluatorTest, StaticMembersByClassAndName) {
  Options::SetHostTag("QA");
  EXPECT_EQ(ExpressionEvaluator::GetValue(nullptr, "Options.HostTag").AsString(), "QA");
  ExpressionEvaluator::SetValue(nullptr, "Options.HostTag", Value(std::string("DEV")));
  EXPECT_EQ(Options::HostTag(), "DEV");
  struct Case {
    const char* expression;
    const char* message;
  };
  for (auto [expression, message] : std::initializer_list<Case>{
           {"Options", "Object for expression Options is null"},
           {"Nowhere.Thing", "Class Nowhere not found"},
           {"Options.Nothing", "Static field Nothing not found in class Options"},
       }) {
    try {
      ExpressionEvaluator::GetValue(nullptr, expression);
      // ADD_FAILURE records the failure and lets the loop go on to the remaining cases, where FAIL
      // would leave the test.
      ADD_FAILURE() << expression;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
  // Invoking this path without an object gives a null value and does not throw, unlike the lookups
  // above.
  EXPECT_TRUE(ExpressionEvaluator::Invoke(nullptr, "A.B.C.D()", {}).IsNull());
}
