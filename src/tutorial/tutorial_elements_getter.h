#pragma once

// Which controls a tutorial stage frames. Screens that know it as data carry a
// BunchOfTutorialElements (per type, which of their elements belong to which stages); controls
// that exist only at run time (tiles built from server data, list entries) are found by one
// DynamicElements finder per type. TutorialElementsGetter asks the screen's list, then the top
// panel's, then the finder; ActiveScreenGetter supplies the screen to look on.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "tutorial/tutorial_elements.h"
#include "wire/TutorialType.h"

class ApplicationEventDispatcher;
class DynamicElements;
class EnvironmentManager;
class ScreenController;
class TutorialsManager;
class UIManager;

// The answer of a lookup: the elements, or nothing.
using TutorialElementsAnswer = std::optional<TutorialElements>;
using TutorialElementsCallback = Callback<const TutorialElementsAnswer&>;

struct TutorialElementInfo {
  std::vector<std::string> tutorialElements;  // paths below the list's object
  std::vector<int32_t> tutorialStages;
  static bool ParseData(const DataNode& node, TutorialElementInfo& out, ParseContext& ctx);
};

struct TutorialElementsInfo {
  wire::TutorialType tutorialType = wire::TutorialType::FIRST_SWITCH_CAR;
  std::vector<TutorialElementInfo> elements;
  static bool ParseData(const DataNode& node, TutorialElementsInfo& out, ParseContext& ctx);
};

// A screen's (or the top panel's) own list of its tutorial elements by type and stage.
class BunchOfTutorialElements : public Component {
  REFLECTED;

 public:
  std::vector<TutorialElementsInfo> infos;

  // The elements of the first info of the type that lists the stage; nothing when none does.
  TutorialElementsAnswer GetTutorialElements(wire::TutorialType type, int32_t stage) const;
};

class ActiveScreenGetter : public Object {
 public:
  static constexpr float DelayTimeBeforeGetScreen = 0.25f;

  ActiveScreenGetter(Ptr<UIManager> uiManager, Ptr<EnvironmentManager> environmentManager,
                     Ptr<ApplicationEventDispatcher> eventDispatcher);
  ~ActiveScreenGetter() override;

  // After 0.25 s of game time: the top screen once it is shown.
  void GetActiveScreen(Callback<SceneObject*> callback);

 private:
  [[nodiscard]] Routine WaitAndGet(uint64_t ticket);
  void OnScreenShown(ScreenController* screen);
  void Answer();

  Ptr<UIManager> uiManager_;
  Ptr<EnvironmentManager> environmentManager_;
  Ptr<ApplicationEventDispatcher> eventDispatcher_;
  Callback<SceneObject*> screenShown_;
  uint64_t ticket_ = 0;
  bool subscribed_ = false;
};

class TutorialElementsGetter : public Object {
 public:
  TutorialElementsGetter(Ptr<ApplicationEventDispatcher> dispatcher, SceneObject* topPanel,
                         TutorialsManager* tutorialsManager);
  ~TutorialElementsGetter() override;

  void GetTutorialElements(SceneObject* screen, wire::TutorialType type, int32_t stage,
                           TutorialElementsCallback callback);
  DynamicElements* FinderOf(wire::TutorialType type) const;

 private:
  Ref<SceneObject> topPanel_;
  std::map<wire::TutorialType, Ptr<DynamicElements>> dynamicElementPatterns_;
};

// The element a tutorial frames on an object: the tutorial element it carries, or one made for
// its button (or its area) when the designers gave it none.
TutorialElement* TutorialElementOn(SceneObject* object);
