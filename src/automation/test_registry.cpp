/*
 * Keeps one table of scenario classes that static initialisers fill before any runner reads it. A
 * class and its methods meet under the full name, whichever arrives first, and lookups leave out
 * an entry until its class has supplied the function that creates it.
 */
#include "automation/test_registry.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Kept by name; static initialisation order across files is unknown, so a method may be
// registered before its class.
std::map<std::string, std::unique_ptr<TestFixture>>& Table() {
  // Built on the first call, so an initialiser in another file finds a live table however early it
  // runs.
  static std::map<std::string, std::unique_ptr<TestFixture>> table;
  return table;
}

TestFixture& Entry(const std::string& fullName) {
  auto& slot = Table()[fullName];
  if (!slot) {
    slot = std::make_unique<TestFixture>();
    slot->fullName = fullName;
  }
  return *slot;
}

}  // namespace

namespace TestRegistry {

std::vector<const TestFixture*> Fixtures() {
  std::vector<const TestFixture*> list;
  for (const auto& [name, fixture] : Table())
    if (fixture->addTo) list.push_back(fixture.get());
  std::sort(list.begin(), list.end(), [](const TestFixture* a, const TestFixture* b) {
    // rfind with position 0 tests the prefix only: "UITestZoo" sorts before "Arena", although the
    // map's own order puts it after.
    bool ua = a->fullName.rfind("UITest", 0) == 0, ub = b->fullName.rfind("UITest", 0) == 0;
    if (ua != ub) return ua;
    return a->fullName < b->fullName;
  });
  return list;
}

const TestFixture* Find(const std::string& fullName) {
  auto it = Table().find(fullName);
  return it == Table().end() || !it->second->addTo ? nullptr : it->second.get();
}

TestFixture& Register(const std::string& fullName, std::function<UITest*(SceneObject&)> addTo) {
  TestFixture& fixture = Entry(fullName);
  fixture.addTo = std::move(addTo);
  return fixture;
}

// A method registered under two marks stays one entry with both bits, such as 1 | 4 = 5, and keeps
// its first invoke.
void AddMethod(const std::string& fullName, TestMethod method) {
  TestFixture& fixture = Entry(fullName);
  for (auto& existing : fixture.methods) {
    if (existing.name == method.name) {
      existing.marks |= method.marks;
      return;
    }
  }
  fixture.methods.push_back(std::move(method));
}

}  // namespace TestRegistry
