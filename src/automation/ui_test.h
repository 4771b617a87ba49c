// The base of every scenario: a component that the runner puts on a fresh scene object for
// each test. RunTest resets the world (stored options, services, offline mode, screens),
// runs the set-up steps, the test and the tear-down steps of the class, waits until the UI
// takes input and destroys its own object, which ends the test.
//
// A scenario reads like its description, one line for each press, wait and check:
//
//   Routine UITestLobby::OpenShop() {
//     co_await Press("Canvas/LobbyScreen/Button-Shop");
//     co_await WaitFor(New<ObjectAppeared>("Canvas/ShopScreen"));
//     Check(LabelText("Canvas/ShopScreen/Label-Title") == "Shop", "the shop's title");
//   }
//
// A wait that times out, a failed check and any error the game logs fail the test; the
// message names the scenario, the source line and what was waited for. Main thread only.
#pragma once

#include <source_location>
#include <string>

#include "automation/wait_conditions.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

struct TestFixture;
struct TestMethod;

// A scenario failure: a time-out or a failed check.
class ScenarioFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UITest : public Component {
  REFLECTED;

 public:
  static constexpr double WaitTimeout = 20.0;  // s of real time
  static constexpr int WaitIntervalFrames = 10;

  // The runner's entry: one test of the class, from the reset to the end.
  Routine RunTest(const TestFixture* fixture, const TestMethod* method);
  const TestMethod* CurrentTest() const { return currentTest_; }
  // "Object (Fixture)", as the runner's lines name the scenario.
  std::string DisplayText() const;

  // Waits until the condition holds, testing it every WaitIntervalFrames frames; after
  // WaitTimeout seconds of real time fails with "Operation timed out: " and the condition.
  Routine WaitFor(Ptr<WaitCondition> condition,
                  std::source_location where = std::source_location::current());
  // Waits for the object at the path, for it to take a press, and presses it.
  Routine Press(std::string path, std::source_location where = std::source_location::current());
  // Fails the test unless `ok`, naming `what` and the line.
  void Check(bool ok, const std::string& what,
             std::source_location where = std::source_location::current());
  // Fails the test at once with the message and the line.
  [[noreturn]] void Fail(const std::string& message,
                         std::source_location where = std::source_location::current());

  // Waits until a screen of class T is open and shown, or until none is open.
  template <class T>
  Routine WaitScreenAppeared(std::source_location where = std::source_location::current()) {
    co_await WaitFor(New<ScreenAppeared<T>>(), where);
  }
  template <class T>
  Routine WaitScreenDisappeared(std::source_location where = std::source_location::current()) {
    co_await WaitFor(New<ScreenDisappeared<T>>(), where);
  }
  // The first object of that name below the UI root ("UI"), direct children before deeper
  // ones; null when there is none.
  static SceneObject* FindUIElement(const std::string& name);
  // Waits for the input field at the path and gives it the text as the player's typing
  // would end (its change event fires); SetInputValue also submits it.
  Routine SetInputFieldText(std::string path, std::string text,
                            std::source_location where = std::source_location::current());
  Routine SetInputValue(std::string path, std::string text,
                        std::source_location where = std::source_location::current());

 protected:
  // The world every test starts from; scenarios may add to it in their set-up steps.
  virtual void ResetWorld();

 protected:
  std::string Where(const std::source_location& where) const;

 private:
  Routine Run(uint32_t mark);

  const TestFixture* fixture_ = nullptr;
  const TestMethod* currentTest_ = nullptr;
};
