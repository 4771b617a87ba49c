// The scenario classes the automation runners know: each class with its full name, a way to
// put it on a scene object, and its marked methods in declaration order. Classes register
// themselves from their .cpp with the macros below.
//
//   // ui_test_tickers.cpp
//   UI_TEST_FIXTURE(UITestTickers)
//   UI_SET_UP(UITestTickers, Init)
//   UI_TESTS(UITestTickers, MessageTickerShown, MultipleAchievementLevelTickersShown)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/routine.h"

class SceneObject;
class UITest;

enum class TestMark : uint32_t {
  UITest = 1,       // a test of the UI runner
  Physics = 2,      // a test of the physics runner
  Performance = 4,  // a test of the benchmark runner
  SetUp = 8,        // run before every test of its class
  TearDown = 16,    // run after every test of its class
};

struct TestMethod {
  std::string name;
  uint32_t marks = 0;
  // Starts the method on the scenario.
  std::function<Routine(UITest&)> invoke;
  bool Has(TestMark mark) const { return (marks & static_cast<uint32_t>(mark)) != 0; }
};

struct TestFixture {
  std::string fullName;
  std::function<UITest*(SceneObject&)> addTo;
  std::vector<TestMethod> methods;
};

namespace TestRegistry {
// Every registered class: names beginning with "UITest" first, each group by name.
std::vector<const TestFixture*> Fixtures();
const TestFixture* Find(const std::string& fullName);
TestFixture& Register(const std::string& fullName, std::function<UITest*(SceneObject&)> addTo);
void AddMethod(const std::string& fullName, TestMethod method);
}  // namespace TestRegistry

#define STREVO_TEST_CONCAT2(a, b) a##b
#define STREVO_TEST_CONCAT(a, b) STREVO_TEST_CONCAT2(a, b)

#define UI_TEST_FIXTURE(Class)                                                            \
  static const bool STREVO_TEST_CONCAT(strevo_fixture_, Class) = [] {                     \
    TestRegistry::Register(                                                               \
        #Class, [](SceneObject& o) -> UITest* { return o.AddComponent<Class>().get(); }); \
    return true;                                                                          \
  }();

#define STREVO_TEST_METHOD(Class, Method, Marks)                                                  \
  static const bool STREVO_TEST_CONCAT(strevo_method_##Class##_, Method) = [] {                   \
    TestRegistry::AddMethod(#Class, {#Method, static_cast<uint32_t>(Marks),                       \
                                     [](UITest& t) { return static_cast<Class&>(t).Method(); }}); \
    return true;                                                                                  \
  }();

// Rescans a list's expansion 64 times, one entry a scan, so that STREVO_TEST_EACH can name
// itself again for the rest of the list: a list holds up to 64 tests.
#define STREVO_TEST_EXPAND(...) \
  STREVO_TEST_EXPAND4(STREVO_TEST_EXPAND4(STREVO_TEST_EXPAND4(STREVO_TEST_EXPAND4(__VA_ARGS__))))
#define STREVO_TEST_EXPAND4(...) \
  STREVO_TEST_EXPAND3(STREVO_TEST_EXPAND3(STREVO_TEST_EXPAND3(STREVO_TEST_EXPAND3(__VA_ARGS__))))
#define STREVO_TEST_EXPAND3(...) \
  STREVO_TEST_EXPAND2(STREVO_TEST_EXPAND2(STREVO_TEST_EXPAND2(STREVO_TEST_EXPAND2(__VA_ARGS__))))
#define STREVO_TEST_EXPAND2(...) __VA_ARGS__
#define STREVO_TEST_EACH(Class, Method, ...)          \
  STREVO_TEST_METHOD(Class, Method, TestMark::UITest) \
  __VA_OPT__(STREVO_TEST_EACH_AGAIN STREVO_TEST_PARENS(Class, __VA_ARGS__))
#define STREVO_TEST_PARENS ()
#define STREVO_TEST_EACH_AGAIN() STREVO_TEST_EACH

#define UI_TEST(Class, Method) STREVO_TEST_METHOD(Class, Method, TestMark::UITest)
#define UI_SET_UP(Class, Method) STREVO_TEST_METHOD(Class, Method, TestMark::SetUp)
#define UI_TEAR_DOWN(Class, Method) STREVO_TEST_METHOD(Class, Method, TestMark::TearDown)
// A class's UI tests in one list, registered in the order given.
#define UI_TESTS(Class, ...) __VA_OPT__(STREVO_TEST_EXPAND(STREVO_TEST_EACH(Class, __VA_ARGS__)))
#define PHYSICS_TEST(Class, Method) STREVO_TEST_METHOD(Class, Method, TestMark::Physics)
#define PERFORMANCE_TEST(Class, Method) STREVO_TEST_METHOD(Class, Method, TestMark::Performance)
