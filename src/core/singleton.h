// Classes that exist once per process. `ASingleton<T>` is a plain object made on the first
// `Instance()`; `AMonoSingleton<T>` is a component on a scene object of its own, named after
// the class, that survives scene loads and is made again when that object was destroyed, but
// never once the application is quitting. The `...Initializable` forms also report when they
// are ready (core/a_initializable.h). `T` is the class itself:
//
//   class Fader : public AMonoSingleton<Fader> { REFLECTED; ... };
//   Fader* fader = Fader::Instance();   // null while quitting
//
// Services of the game are injector services instead; these bases are for helpers that live
// outside the injector. Main thread only.
#pragma once

#include <string>

#include "core/a_initializable.h"
#include "core/device/application_utils.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/scene_object.h"

template <class T, class Base = Object>
class ASingleton : public Base {
 public:
  static T& Instance() {
    EnsureInstanceExists();
    return *Stored();
  }
  static void EnsureInstanceExists() {
    if (!Stored()) Stored() = New<T>();
  }

 protected:
  ASingleton() = default;

 private:
  static Ptr<T>& Stored() {
    static Ptr<T> instance;
    return instance;
  }
};

template <class T>
class ASingletonInitializable : public ASingleton<T, InitializableBase<Object>> {
 protected:
  ASingletonInitializable() = default;
};

template <class T, class Base = Component>
class AMonoSingleton : public Base {
 public:
  // The live component, made when there is none; null while quitting and none is live.
  static T* Instance() {
    EnsureInstanceExists();
    return Stored().get();
  }
  // A live component is stored; never makes one.
  static bool InstanceExists() { return Stored().get() != nullptr; }
  static void EnsureInstanceExists() {
    if (Stored().get()) return;
    if (ApplicationUtils::IsQuitting()) return;
    Stored() = CreateInstance();
  }

 protected:
  AMonoSingleton() = default;
  // A new persistent object named after the class with a new component; not stored here.
  static T* CreateInstance() {
    auto object = SceneObject::Create(std::string(T::StaticType().Name()));
    DontDestroyOnLoad(object.get());
    return object->template AddComponent<T>().get();
  }

 private:
  static Ref<T>& Stored() {
    static Ref<T> instance;
    return instance;
  }
};

template <class T>
class AMonoSingletonInitializable : public AMonoSingleton<T, InitializableBase<Component>> {
 protected:
  AMonoSingletonInitializable() = default;
};
