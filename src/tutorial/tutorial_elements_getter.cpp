/*
 * Finds the controls for a tutorial stage in two steps that a caller chains: ActiveScreenGetter
 * waits for a screen and hands over its object, then TutorialElementsGetter looks for elements on
 * it. Authored lists are parsed from data and asked first, and the per-type finders serve what the
 * lists do not answer. Both steps reply through a callback, and the screen passed on may be null.
 * TutorialElementOn is the helper that gives an unmarked object a tutorial element of a fitting
 * kind.
 */
#include "tutorial/tutorial_elements_getter.h"

#include <algorithm>

#include "car_scene/garage/garage_environment.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "tutorial/dynamic_elements.h"
#include "tutorial/tutorial_element.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/schema.h"

REFLECT(BunchOfTutorialElements, Component, FIELD(infos));

namespace {

// A missing key counts as success and leaves the default in `out`; only a value that is present
// and fails to parse returns false.
template <class T>
bool Read(const DataNode& node, std::string_view key, T& out, ParseContext& ctx) {
  const DataNode* v = node.Find(key);
  return !v || FieldTraits<T>::Parse(*v, out, ctx);
}

}  // namespace

bool TutorialElementInfo::ParseData(const DataNode& node, TutorialElementInfo& out,
                                    ParseContext& ctx) {
  if (!node.IsMap()) return false;
  return Read(node, "tutorialElements", out.tutorialElements, ctx) &&
         Read(node, "tutorialStages", out.tutorialStages, ctx);
}

bool TutorialElementsInfo::ParseData(const DataNode& node, TutorialElementsInfo& out,
                                     ParseContext& ctx) {
  if (!node.IsMap()) return false;
  // The type is matched by its name in the wire schema. Without the key, the struct's default type
  // stays.
  if (const DataNode* type = node.Find("tutorialType")) {
    int32_t value = 0;
    if (!type->IsScalar() || !wire::Describe(wire::TutorialType{}).ValueOf(type->scalar, value)) {
      ctx.Error(*type, "unknown tutorial type '" + type->scalar + "'");
      return false;
    }
    out.tutorialType = static_cast<wire::TutorialType>(value);
  }
  return Read(node, "elements", out.elements, ctx);
}

TutorialElementsAnswer BunchOfTutorialElements::GetTutorialElements(wire::TutorialType type,
                                                                    int32_t stage) const {
  for (const auto& info : infos) {
    if (info.tutorialType != type) continue;
    for (const auto& element : info.elements) {
      // The first entry listing the stage wins. With entries for stages {1, 2} and {2, 3}, stage 2
      // is answered from the first alone.
      if (std::find(element.tutorialStages.begin(), element.tutorialStages.end(), stage) ==
          element.tutorialStages.end())
        continue;
      TutorialElements found;
      for (const auto& path : element.tutorialElements) {
        SceneObject* o = GameObject()->Find(path);
        // A path that leads nowhere, or to an object without an element, adds a null, so the
        // result stays in step with the paths: three paths with the second missing give element,
        // null, element. Users of the list must expect nulls.
        found.push_back(o ? o->GetComponent<TutorialElement>() : nullptr);
      }
      return found;
    }
    return std::nullopt;  // only the first info of the type counts
  }
  return std::nullopt;
}

// The order matters: an existing mark is reused before anything is added, so repeated calls do not
// stack elements, and the plain clickable area is the last resort. Null gives null.
TutorialElement* TutorialElementOn(SceneObject* object) {
  if (!object) return nullptr;
  if (auto* element = object->GetComponent<TutorialElement>()) return element;
  if (object->GetComponent<UiButton>()) return object->AddComponent<TutorialButton>().get();
  if (object->GetComponent<UiToggle>()) return object->AddComponent<TutorialToggle>().get();
  // A tile whose button is one of its parts: the button takes the press, the frame goes round
  // the whole tile.
  std::vector<UiButton*> buttons = object->GetComponentsInChildren<UiButton>();
  if (!buttons.empty()) {
    SceneObject* part = buttons.front()->GameObject();
    TutorialElement* element = part->GetComponent<TutorialElement>();
    if (!element) {
      element = part->AddComponent<TutorialButton>().get();
      // Without this, Rect() would fall back to the button part's own rectangle. A mark already on
      // the part keeps the rectangle it has.
      element->SetRect(object->GetComponent<UiRect>());
    }
    return element;
  }
  return object->AddComponent<TutorialClickableElement>().get();
}

// --- ActiveScreenGetter ---

ActiveScreenGetter::ActiveScreenGetter(Ptr<UIManager> uiManager,
                                       Ptr<EnvironmentManager> environmentManager,
                                       Ptr<ApplicationEventDispatcher> eventDispatcher)
    : uiManager_(std::move(uiManager)),
      environmentManager_(std::move(environmentManager)),
      eventDispatcher_(std::move(eventDispatcher)) {}

ActiveScreenGetter::~ActiveScreenGetter() {
  if (subscribed_ && uiManager_)
    uiManager_->OnScreenShown -= {this, &ActiveScreenGetter::OnScreenShown};
}

void ActiveScreenGetter::GetActiveScreen(Callback<SceneObject*> callback) {
  // A newer request replaces the older one's callback, which then never fires. If the wait cannot
  // be started, the answer goes out at once with whatever screen is on top.
  screenShown_ = std::move(callback);
  if (!eventDispatcher_ || !eventDispatcher_->StartCoroutine(WaitAndGet(++ticket_))) Answer();
}

Routine ActiveScreenGetter::WaitAndGet(uint64_t ticket) {
  co_await Seconds{DelayTimeBeforeGetScreen};
  // Only the latest request goes on: after two quick calls, the first routine wakes with ticket 1,
  // sees 2 and stops.
  if (ticket != ticket_) co_return;
  ScreenController* top = uiManager_ ? uiManager_->ActiveScreen() : nullptr;
  if (top && top->Shown()) {
    Answer();
    co_return;
  }
  // The top screen is missing or not shown yet, so the next OnScreenShown gives the answer. The
  // flag prevents a second subscription when one is still pending.
  if (!subscribed_ && uiManager_) {
    uiManager_->OnScreenShown += {this, &ActiveScreenGetter::OnScreenShown};
    subscribed_ = true;
  }
}

void ActiveScreenGetter::OnScreenShown(ScreenController*) {
  if (subscribed_ && uiManager_)
    uiManager_->OnScreenShown -= {this, &ActiveScreenGetter::OnScreenShown};
  subscribed_ = false;
  Answer();
}

void ActiveScreenGetter::Answer() {
  // The callback is taken out before it fires, so it can make a new request without that being
  // wiped, and a later Answer without a request fires nothing.
  Callback<SceneObject*> callback = std::move(screenShown_);
  screenShown_ = {};
  ScreenController* top = uiManager_ ? uiManager_->ActiveScreen() : nullptr;
  if (callback) callback.Fire(top ? top->GameObject() : nullptr);
}

// --- TutorialElementsGetter ---

TutorialElementsGetter::TutorialElementsGetter(Ptr<ApplicationEventDispatcher> dispatcher,
                                               SceneObject* topPanel,
                                               TutorialsManager* tutorialsManager)
    : topPanel_(topPanel) {
  using TT = wire::TutorialType;
  // One finder per type; a type absent here relies on the authored lists alone. The dispatcher
  // goes to every finder, so it must not be moved into an early one.
  dynamicElementPatterns_[TT::FIRST_CAREER_RACE] = New<DynamicFirstCareerRaceElements>(dispatcher);
  dynamicElementPatterns_[TT::FIRST_SWITCH_CAR] = New<DynamicFirstSwitchingCarElements>(dispatcher);
  dynamicElementPatterns_[TT::UPGRADE_CAR] = New<DynamicFirstUpgradeElements>(dispatcher);
  dynamicElementPatterns_[TT::UPGRADE_NITRO] = New<DynamicUpgradeNitroElements>(dispatcher);
  dynamicElementPatterns_[TT::CAR_SERIES] = New<DynamicCarSeriesElements>(dispatcher);
  dynamicElementPatterns_[TT::FIRST_RACE_PASS_PRIZE] =
      New<DynamicFirstRacePassPrizeElements>(dispatcher);
  dynamicElementPatterns_[TT::RTB_EVENT] = New<DynamicRealtimeBetElements>(dispatcher);
  dynamicElementPatterns_[TT::RACER] = New<DynamicRacerElements>(dispatcher);
  dynamicElementPatterns_[TT::UNDERGROUND_TOURNAMENT] =
      New<DynamicUndergroundElements>(dispatcher, tutorialsManager);
}

TutorialElementsGetter::~TutorialElementsGetter() = default;

DynamicElements* TutorialElementsGetter::FinderOf(wire::TutorialType type) const {
  auto it = dynamicElementPatterns_.find(type);
  return it == dynamicElementPatterns_.end() ? nullptr : it->second.get();
}

void TutorialElementsGetter::GetTutorialElements(SceneObject* screen, wire::TutorialType type,
                                                 int32_t stage, TutorialElementsCallback callback) {
  // The screen's list takes precedence over the top panel's. A null holder is skipped, so a null
  // screen still reaches the panel and the finder.
  for (SceneObject* holder : {screen, topPanel_.get()}) {
    auto* bunch = holder ? holder->GetComponent<BunchOfTutorialElements>() : nullptr;
    if (!bunch) continue;
    // Only nullopt moves the search on; a list that is present but empty is an answer and ends it.
    if (auto found = bunch->GetTutorialElements(type, stage)) {
      callback.Fire(found);
      return;
    }
  }
  if (DynamicElements* finder = FinderOf(type)) {
    // The finder takes over the callback, so this method must return without firing it.
    finder->GetElements(screen, stage, std::move(callback));
    return;
  }
  callback.Fire(std::nullopt);
}
