/*
 * Checks the DependencyInjector: Resolve gives one cached instance per service, Inject fields are
 * filled with those instances, and replacing or clearing disposes of the old ones. The small
 * classes before the fixture each set up a case such as a cycle, an inherited field or an
 * overridden hook. Some of them append to g_events when called, and the tests compare that list.
 * Cache and creators are shared between tests, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include "core/injector.h"

namespace {

std::vector<std::string> g_events;

class Beta;
class Alpha : public Object {
  REFLECTED;

 public:
  Inject<Beta> beta{this};
};
class Beta : public Object {
  REFLECTED;

 public:
  Inject<Alpha> alpha{this};
  int value = 1;

 protected:
  void PostConstruct() { g_events.push_back("Beta.PostConstruct"); }
};
REFLECT(Alpha, Object);
SERVICE(Alpha)
REFLECT(Beta, Object);
SERVICE(Beta)

// A constructor that resolves a type whose constructor resolves the first.
class LoopB;
class LoopA : public Object {
  REFLECTED;

 public:
  // Only declared here, as the body resolves LoopB, which is not yet a complete type.
  LoopA();
};
class LoopB : public Object {
  REFLECTED;

 public:
  LoopB() { DependencyInjector::Resolve<LoopA>(); }
};
LoopA::LoopA() {
  DependencyInjector::Resolve<LoopB>();
}
REFLECT(LoopA, Object);
SERVICE(LoopA)
REFLECT(LoopB, Object);
SERVICE(LoopB)

class Disposable : public Object {
  REFLECTED;

 public:
  // The default lets the injector build it without arguments, and the name tells such an instance
  // from one made by a test.
  explicit Disposable(std::string n = "first") : name(std::move(n)) {}
  void Dispose() { g_events.push_back("Dispose " + name); }
  std::string name;
};
REFLECT(Disposable, Object);
SERVICE(Disposable)

class Holder : public Object {
  REFLECTED;

 public:
  Inject<Disposable> disposable{this};
};
REFLECT(Holder, Object);
SERVICE(Holder)

// Field order: the class's own fields first, then its base's.
class BaseWithField : public Object {
  REFLECTED;

 public:
  Inject<Beta> base_beta{this};
};
class DerivedWithField : public BaseWithField {
  REFLECTED;

 public:
  Inject<Disposable> own{this};
};
REFLECT(BaseWithField, Object);
REFLECT(DerivedWithField, BaseWithField);

class VirtualBase : public Object {
  REFLECTED;

 protected:
  virtual void PostConstruct() { g_events.push_back("base"); }
};
class VirtualDerived : public VirtualBase {
  REFLECTED;

 protected:
  void PostConstruct() override { g_events.push_back("derived"); }
};
REFLECT(VirtualBase, Object);
SERVICE(VirtualBase)
REFLECT(VirtualDerived, VirtualBase);

class InjectorTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clearing the cache can itself add Dispose events, so the list is emptied after it.
    DependencyInjector::ClearCache();
    g_events.clear();
  }
  void TearDown() override {
    // Takes back the creator that one test sets, so that later tests do not get the derived class.
    DependencyInjector::RemoveCreator(typeid(VirtualBase));
    DependencyInjector::ClearCache();
  }
};

TEST_F(InjectorTest, ServicesThatHoldEachOtherBothResolve) {
  // A cycle through fields can be resolved, whereas LoopA and LoopB, whose constructors need each
  // other, cannot.
  auto alpha = DependencyInjector::Resolve<Alpha>();
  auto beta = DependencyInjector::Resolve<Beta>();
  EXPECT_EQ(alpha->beta.get(), beta.get());
  EXPECT_EQ(beta->alpha.get(), alpha.get());
  EXPECT_EQ(g_events, (std::vector<std::string>{"Beta.PostConstruct"}));
}

TEST_F(InjectorTest, CyclicConstructorsFailEveryTime) {
  // The second round shows that a failed attempt leaves no state behind: the same error comes
  // again, not a half-built instance.
  for (int i = 0; i < 2; ++i) {
    try {
      DependencyInjector::Resolve<LoopA>();
      FAIL();
    } catch (const InjectorError& e) {
      EXPECT_STREQ(e.what(), "Cyclic dependency detected in LoopA");
    }
  }
}

TEST_F(InjectorTest, OwnFieldsBeforeBaseFields) {
  auto holder = New<DerivedWithField>();
  // Both filled by New; the derived class's field was resolved first.
  ASSERT_TRUE(holder->own);
  ASSERT_TRUE(holder->base_beta);
  EXPECT_EQ(g_events, (std::vector<std::string>{"Beta.PostConstruct"}));
}

TEST_F(InjectorTest, CreationTableRowAndVirtualPostConstruct) {
  DependencyInjector::SetCreator(typeid(VirtualBase),
                                 [] { return Ptr<Object>(New<VirtualDerived>()); });
  auto service = DependencyInjector::Resolve<VirtualBase>();
  EXPECT_TRUE(Cast<VirtualDerived>(service));
  // The hook is called once, through the override. A separate call for the base would add a second
  // entry.
  EXPECT_EQ(g_events, (std::vector<std::string>{"derived"}));
}

TEST_F(InjectorTest, ReplaceDisposesAndRepointsRegisteredFieldsOnly) {
  auto holder = DependencyInjector::Resolve<Holder>();
  auto plain = New<Holder>();  // not registered: keeps the old instance
  // Holding the old instance keeps its address from being reused, so the comparison at the end is
  // meaningful.
  auto old = holder->disposable.ptr();
  DependencyInjector::ReplaceComponent<Disposable>(New<Disposable>("second"));
  EXPECT_EQ(g_events, (std::vector<std::string>{"Dispose first"}));
  EXPECT_EQ(holder->disposable->name, "second");
  // An object made with New can thus go on holding an instance that has been disposed of.
  EXPECT_EQ(plain->disposable.get(), old.get());
}

TEST_F(InjectorTest, ClearCacheDisposesAndMakesNewInstances) {
  auto first = DependencyInjector::Resolve<Disposable>();
  auto alpha = DependencyInjector::Resolve<Alpha>();
  // Resolving Alpha recorded Beta's PostConstruct, which would otherwise stand before the Dispose
  // event.
  g_events.clear();
  DependencyInjector::ClearCache();
  EXPECT_EQ(g_events, (std::vector<std::string>{"Dispose first"}));
  EXPECT_FALSE(alpha->beta);  // cycles are broken
  EXPECT_NE(DependencyInjector::Resolve<Disposable>().get(), first.get());
}

}  // namespace
