// What a scenario waits for: a condition that is tested every few frames and names itself in
// the time-out message. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/format.h"
#include "engine/runtime/object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "ui/screens/screen_type.h"

class SceneObject;
class TypeInfo;
class UIManager;

class WaitCondition : public Object {
 public:
  virtual bool Satisfied() = 0;
  // What was waited for, as the time-out message shows it.
  virtual std::string ToString() const = 0;
};

// The first active object at a path ("TopPanel/Button-Back") in the loaded scenes, or null.
// The path's first name is that of an object at any depth (shallower ones first), the others
// those of its descendants in turn; inactive objects are never found.
SceneObject* FindActiveObject(const std::string& path);

// The active root objects of the active scene, then of the persistent one.
std::vector<SceneObject*> ActiveRoots();

// An active object at the path exists; it is kept once found. Made with an object, the wait
// is on that object alone: it has no path and reads as missing once the object is destroyed.
class ObjectAppeared : public WaitCondition {
 public:
  explicit ObjectAppeared(std::string path) : path_(std::move(path)) {}
  explicit ObjectAppeared(SceneObject* object) : found_(object), byObject_(true) {}
  bool Satisfied() override;
  std::string ToString() const override { return "ObjectAppeared(" + path_ + ")"; }
  SceneObject* Found() const;

 protected:
  std::string path_;

 private:
  Ref<SceneObject> found_;
  bool byObject_ = false;
};

// No active object at the path (destroyed, deactivated or never there), or the object it was
// made with is gone or inactive.
class ObjectDisappeared : public ObjectAppeared {
 public:
  using ObjectAppeared::ObjectAppeared;
  bool Satisfied() override { return !ObjectAppeared::Satisfied(); }
  std::string ToString() const override { return "ObjectDisappeared(" + path_ + ")"; }
};

// The first active component of type T in the loaded scenes, or null.
template <class T>
T* FindActiveComponent();

// An active component of type T exists; it is kept once found.
template <class T>
class ComponentAppeared : public WaitCondition {
 public:
  bool Satisfied() override {
    found_ = FindActiveComponent<T>();
    return found_.get() != nullptr;
  }
  std::string ToString() const override {
    return "ObjectAppeared<" + std::string(T::StaticType().Name()) + ">";
  }
  T* Found() const { return found_.get(); }

 private:
  Ref<T> found_;
};

// No active component of type T is left in the loaded scenes.
template <class T>
class ComponentDisappeared : public WaitCondition {
 public:
  bool Satisfied() override { return FindActiveComponent<T>() == nullptr; }
  std::string ToString() const override {
    return "ObjectDisappeared<" + std::string(T::StaticType().Name()) + ">";
  }
};

// The active scene is the named one and the loading overlay is down.
class SceneLoaded : public WaitCondition {
 public:
  explicit SceneLoaded(std::string scene) : scene_(std::move(scene)) {}
  bool Satisfied() override;
  std::string ToString() const override { return "SceneLoaded(" + scene_ + ")"; }

 private:
  std::string scene_;
};

// The screen manager has an open screen of class T in the shown state.
template <class T>
class ScreenAppeared : public WaitCondition {
 public:
  bool Satisfied() override;
  std::string ToString() const override;
};

// The screen manager has no open screen of class T.
template <class T>
class ScreenDisappeared : public WaitCondition {
 public:
  bool Satisfied() override;
  std::string ToString() const override {
    return "ScreenDisappeared<" + std::string(ScreenType<T>().FullName()) + ">";
  }
};

// The label at the path shows the expected text (markers "[00]" aside).
class LabelTextAppeared : public WaitCondition {
 public:
  LabelTextAppeared(std::string path, std::string expected)
      : path_(std::move(path)), expected_(std::move(expected)) {}
  bool Satisfied() override { return GetErrorMessage().empty(); }
  std::string ToString() const override { return GetErrorMessage(); }
  // Empty when the label shows the text; else what is wrong.
  std::string GetErrorMessage() const;

 private:
  std::string path_, expected_;
};

// The active scene's name starts with the prefix and the loading overlay is down.
class SceneLoadedStartsWith : public WaitCondition {
 public:
  explicit SceneLoadedStartsWith(std::string prefix) : prefix_(std::move(prefix)) {}
  bool Satisfied() override;
  std::string ToString() const override { return "SceneLoadedStartsWith '" + prefix_ + "'"; }

 private:
  std::string prefix_;
};

// A toolkit toggle of that object name exists and is on (or, with `on` false, off); a
// missing toggle satisfies neither.
class Toggled : public WaitCondition {
 public:
  explicit Toggled(std::string name, bool on = true) : name_(std::move(name)), on_(on) {}
  bool Satisfied() override;
  std::string ToString() const override {
    return std::string(on_ ? "Toggled '" : "Untoggled '") + name_ + "'";
  }

 private:
  std::string name_;
  bool on_;
};
class Untoggled : public Toggled {
 public:
  explicit Untoggled(std::string name) : Toggled(std::move(name), false) {}
};

// The object at the path is active (or, with `visible` false, inactive or missing).
class ObjectVisible : public WaitCondition {
 public:
  ObjectVisible(std::string path, bool visible) : path_(std::move(path)), visible_(visible) {}
  ObjectVisible(SceneObject* object, bool visible) : visible_(visible), found_(object) {}
  bool Satisfied() override;
  std::string ToString() const override {
    return "ObjectVisible(" + path_ + "), visible " + (visible_ ? "True" : "False");
  }

 private:
  std::string path_;
  bool visible_;
  Ref<SceneObject> found_;
};

// The object can take a press now: it is a control, input is on and a press at its middle
// reaches it, not something over it.
class ButtonAccessible : public WaitCondition {
 public:
  explicit ButtonAccessible(SceneObject* button) : button_(button) {}
  bool Satisfied() override { return GetAccessibilityMessage().empty(); }
  std::string ToString() const override;
  // Empty when a press would reach the object; else why not.
  std::string GetAccessibilityMessage() const;

 private:
  Ref<SceneObject> button_;
};

// A predicate, with its current result in the message.
class BoolCondition : public WaitCondition {
 public:
  explicit BoolCondition(std::function<bool()> test) : test_(std::move(test)) {}
  bool Satisfied() override { return test_(); }
  std::string ToString() const override {
    return Format("BoolCondition({0})", test_() ? "True" : "False");
  }

 private:
  std::function<bool()> test_;
};

// Any test, named for the message.
class Predicate : public WaitCondition {
 public:
  Predicate(std::string text, std::function<bool()> test)
      : text_(std::move(text)), test_(std::move(test)) {}
  bool Satisfied() override { return test_(); }
  std::string ToString() const override { return text_; }

 private:
  std::string text_;
  std::function<bool()> test_;
};

template <class T>
T* FindActiveComponent() {
  for (SceneObject* root : ActiveRoots())
    if (T* found = root->template GetComponentInChildren<T>()) return found;
  return nullptr;
}

// The screen manager of the running test (made on first use).
UIManager& CurrentUIManager();

// The screen manager takes input again (no input lock is held).
Ptr<WaitCondition> InputEnabled();
// The canvas label at the path shows exactly the text.
Ptr<WaitCondition> CanvasLabelIs(const std::string& path, const std::string& text);
// The lobby's upgrades tile (found below the UI root) is unlocked.
Ptr<WaitCondition> UpgradesTileOpen();
// Whether that manager has an open screen of exactly this class, and whether it is shown.
bool ScreenOpen(const TypeInfo& type);
bool ScreenShown(const TypeInfo& type);

// The objects of the open screens whose objects are active, in the stack's order.
std::vector<SceneObject*> ActiveScreenObjects();

// The first active component of class T on or below an open, active screen, or null.
template <class T>
T* FindOnActiveScreens() {
  for (SceneObject* screen : ActiveScreenObjects())
    for (T* found : screen->template GetComponentsInChildren<T>())
      if (found->GameObject()->ActiveInHierarchy()) return found;
  return nullptr;
}

template <class T>
bool ScreenAppeared<T>::Satisfied() {
  return ScreenShown(ScreenType<T>());
}

template <class T>
std::string ScreenAppeared<T>::ToString() const {
  const std::string name(ScreenType<T>().FullName());
  if (!ScreenOpen(ScreenType<T>())) return Format("View<{0}> does not exist", name);
  return Format(ScreenShown(ScreenType<T>()) ? "View<{0}> is shown" : "View<{0}> is not shown",
                name);
}

template <class T>
bool ScreenDisappeared<T>::Satisfied() {
  return !ScreenOpen(ScreenType<T>());
}
