// The one service registry: one instance per requested type, created on first request, its
// Inject<> fields filled (the class's own first, then its base's, each in declaration order)
// and its PostConstruct step run.
//
//   class Hud : public Screen {
//     REFLECTED;
//     Inject<Settings> settings{this};   // filled after construction, re-pointed on replacement
//   };
//   // settings.cpp
//   REFLECT(Settings, Object);
//   SERVICE(Settings)                    // a service without this line fails to link
//
// Objects made by New<T>() get their Inject<> fields filled at once; services are made by
// the injector itself. Main thread only.
#pragma once

#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// One Inject<> field; linked into its owner's list while the owner is constructed.
class InjectSlotBase {
 public:
  InjectSlotBase(const InjectSlotBase&) = delete;
  InjectSlotBase& operator=(const InjectSlotBase&) = delete;

  const std::type_info& ServiceType() const noexcept { return *service_type_; }
  const std::type_info& OwnerType() const noexcept { return *owner_type_; }
  InjectSlotBase* Next() const noexcept { return next_; }

  // Asks the injector for the service (creating it if needed) and stores it.
  virtual void Fill() = 0;
  virtual void Assign(const Ptr<Object>& service) = 0;
  virtual void Clear() = 0;

 protected:
  InjectSlotBase(Object* owner, const std::type_info& owner_type,
                 const std::type_info& service_type);
  ~InjectSlotBase() = default;

 private:
  const std::type_info* owner_type_;
  const std::type_info* service_type_;
  InjectSlotBase* next_ = nullptr;
};

template <class T>
class Inject final : public InjectSlotBase {
 public:
  template <class Owner>
    requires std::is_base_of_v<Object, Owner>
  explicit Inject(Owner* owner) : InjectSlotBase(owner, typeid(Owner), typeid(T)) {}

  T* get() const noexcept { return service_.get(); }
  T* operator->() const { return service_.operator->(); }
  T& operator*() const { return *service_; }
  explicit operator bool() const noexcept { return static_cast<bool>(service_); }
  const Ptr<T>& ptr() const noexcept { return service_; }

  void Fill() override;
  void Assign(const Ptr<Object>& service) override { service_ = Cast<T>(service); }
  void Clear() override { service_ = nullptr; }

 private:
  Ptr<T> service_;
};

// Failures of the injector: a cyclic request, or a type it cannot make.
class InjectorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DependencyInjector {
 public:
  // The shared instance of T, created on first request.
  template <class T>
  static Ptr<T> Resolve() {
    Ptr<Object> found = ResolveEntry(typeid(T), T::StaticType(), &T::StrevoCreateService,
                                     &T::StrevoPostConstruct, &T::StrevoDispose);
    Ptr<T> typed = Cast<T>(found);
    if (!typed && found) throw std::bad_cast();
    return typed;
  }

  // Fills every Inject<> field of the object; the object itself is not registered.
  static void InjectObject(Object& object);

  // Makes `instance` the shared T, disposing the old one, and re-points the fields of type
  // exactly T of registered services. Other objects keep the old one until they inject again.
  template <class T>
  static void ReplaceComponent(const Ptr<T>& instance) {
    Replace(typeid(T), Ptr<Object>(instance), &T::StrevoPostConstruct, &T::StrevoDispose);
  }

  // Disposes and forgets every service, nulling their injected fields first.
  static void ClearCache();

  // True when T has an instance (or one is being created).
  template <class T>
  static bool Has() {
    return HasEntry(typeid(T));
  }

  // The service creation table: a row makes the instance registered under `requested`.
  // Rows are checked before a type's own constructor.
  using Creator = std::function<Ptr<Object>()>;
  static void SetCreator(const std::type_info& requested, Creator creator);
  static void RemoveCreator(const std::type_info& requested);

  // What SERVICE(T) calls to make T: the creation table's row, or T's own constructor.
  template <class T>
  static Ptr<Object> CreateService() {
    if (Ptr<Object> made = CreateFromTable(typeid(T))) return made;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      return NewUninjected<T>();
    } else {
      throw InjectorError(std::string(T::StaticType().FullName()) +
                          " cannot be created without arguments");
    }
  }

 private:
  using CreateFn = Ptr<Object> (*)();
  using PostFn = void (*)(Object&);
  static Ptr<Object> ResolveEntry(const std::type_info& type, const TypeInfo& info, CreateFn create,
                                  PostFn post_construct, PostFn dispose);
  static void Replace(const std::type_info& type, Ptr<Object> instance, PostFn post_construct,
                      PostFn dispose);
  static bool HasEntry(const std::type_info& type);
  static Ptr<Object> CreateFromTable(const std::type_info& type);
};

template <class T>
void Inject<T>::Fill() {
  service_ = DependencyInjector::Resolve<T>();
}

// In the service's .cpp, after REFLECT: how the injector makes, sets up and disposes it.
// PostConstruct and Dispose are found when the class (or a base, protected or public)
// declares them without arguments; virtual ones reach the registered instance's override.
#define SERVICE(Class)                                                  \
  Ptr<Object> Class::StrevoCreateService() {                            \
    return DependencyInjector::CreateService<Class>();                  \
  }                                                                     \
  void Class::StrevoPostConstruct(Object& service) {                    \
    [](auto& s) {                                                       \
      if constexpr (requires { s.PostConstruct(); }) s.PostConstruct(); \
    }(static_cast<Class&>(service));                                    \
  }                                                                     \
  void Class::StrevoDispose(Object& service) {                          \
    [](auto& s) {                                                       \
      if constexpr (requires { s.Dispose(); }) s.Dispose();             \
    }(static_cast<Class&>(service));                                    \
  }
