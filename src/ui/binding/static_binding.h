// One-shot lookups of what a dotted path names, from a widget's place in the hierarchy: every
// binding context above the object is asked in turn, nearest first, then the view-model
// screen above it. A leading "." asks the root contexts only.
//
//   Property<int>* funds = StaticPropertyBinding::FindProperty<int>(label_object, "Funds");
//   StaticCommandBinding::FindAndExecuteCommand(button_object, nullptr, "Buy");
//   auto holder = StaticPropertyBinding::FindUnknownTypeProperty(o, "Name", handler);
//   label->SetText(holder->ToString());
//
// Resolved paths (with the master paths above the object put in front) and each object's
// list of contexts are cached per object until ClearCache, which runs whenever a data context
// or master path is made. Nothing pushes values: a caller that wants changes subscribes to
// what it got and unsubscribes itself. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/binding/bindable.h"
#include "engine/runtime/object.h"
#include "ui/binding/member_ref.h"

class BindingBase;
class DataContext;
class SceneObject;

// A property whose value type the caller does not know, with its text, truth and number.
class UnknownTypeProperty {
 public:
  using Handler = Event<>::Handler;

  UnknownTypeProperty() = default;
  UnknownTypeProperty(const UnknownTypeProperty&) = delete;
  UnknownTypeProperty& operator=(const UnknownTypeProperty&) = delete;
  ~UnknownTypeProperty();

  const std::type_info* type = nullptr;  // null when nothing was found
  MemberRef<PropertyBase> property;
  std::optional<Handler> on_change;  // subscribed while a property is held

  bool Valid() const { return type && property.get(); }
  // Takes the handler off the property; forgets type and property, keeps the handler.
  void Clear();
  // Holds a property and subscribes the handler to it.
  void Take(PropertyBase* found);

  // "True"/"False", the text, or the number's text; empty when not valid.
  std::string ToString() const;
  bool ToBool() const;
  // Text is read as a decimal integer (std::invalid_argument when it is none).
  int ToInt() const;
  // Converts the text to the property's type; text that does not convert changes nothing.
  void SetTextValue(std::string_view text) const;

  // Whether an untyped lookup may report a property of this value type.
  static bool IsSupported(const std::type_info& type, bool with_bool);
};

class StaticBindingAbstract {
 public:
  static void ClearCache();
  // The object's key: its hierarchy name with its instance id.
  static std::string Key(const SceneObject* object);
  // The path with the master paths (and path prefixes of view models) above the object in
  // front; a leading "." stays in front.
  static std::string UpdatePath(SceneObject* object, std::string_view path);
  // Every context above the object, nearest first; root contexts only for a "." path.
  static const std::vector<DataContext*>& FindContexts(SceneObject* object,
                                                       std::string_view resolved_path,
                                                       bool use_cache);
  static DataContext* FindFirstParentContext(SceneObject* object, bool only_root,
                                             bool exclude_this);

 protected:
  static void ClearCacheForGO(SceneObject* object);
  // Asks each context in turn; drops the object's context list when none answered.
  template <class R, class Ask>
  static R* FindInContexts(SceneObject* object, std::string_view path, bool use_cache, Ask&& ask);
};

class StaticPropertyBinding : public StaticBindingAbstract {
 public:
  template <class T>
  static Property<T>* FindProperty(SceneObject* object, std::string_view path,
                                   bool use_cache = true) {
    return static_cast<Property<T>*>(FindPropertyOfType(object, path, &typeid(T), use_cache));
  }
  template <class T>
  static Property<T>* FindPropertyAndSetOnChange(SceneObject* object, std::string_view path,
                                                 Event<>::Handler on_change,
                                                 bool use_cache = true) {
    Property<T>* p = FindProperty<T>(object, path, use_cache);
    if (p) p->changed += std::move(on_change);
    return p;
  }
  // Any type (null for none); contexts first, then the view-model screen.
  static PropertyBase* FindPropertyOfType(SceneObject* object, std::string_view path,
                                          const std::type_info* type, bool use_cache = true);
  // Null only for an empty path; a holder that found nothing is not valid.
  static std::unique_ptr<UnknownTypeProperty> FindUnknownTypeProperty(
      SceneObject* object, std::string_view path,
      std::optional<Event<>::Handler> on_change = std::nullopt, bool use_cache = true);
  // Refills a holder (its earlier handler stays when none is given).
  static void FindUnknownTypeProperty(SceneObject* object, std::string_view path,
                                      UnknownTypeProperty& holder,
                                      std::optional<Event<>::Handler> on_change = std::nullopt,
                                      bool use_cache = true);
  template <class T>
  static T* FindSubContext(SceneObject* object, std::string_view path, bool use_cache = true) {
    return dynamic_cast<T*>(FindSubContextObject(object, path, use_cache));
  }
  static Object* FindSubContextObject(SceneObject* object, std::string_view path,
                                      bool use_cache = true);
  static VariableContext* FindContextVariable(SceneObject* object, std::string_view path,
                                              bool use_cache = true);
};

class StaticCommandBinding : public StaticBindingAbstract {
 public:
  static bool FindAndExecuteCommand(SceneObject* object, BindingBase* caller, std::string_view path,
                                    bool use_cache = true);
  static Command* FindCommandInContexts(SceneObject* object, BindingBase* caller,
                                        std::string_view path, bool use_cache = true);
  // A method of the view-model screen above with that name taking these arguments.
  static bool FindAndExecuteScreenControllerCommand(SceneObject* object, std::string_view path,
                                                    const std::vector<Value>& args = {});
};

class StaticCollectionBinding : public StaticBindingAbstract {
 public:
  static CollectionBase* FindCollection(SceneObject* object, std::string_view path,
                                        bool use_cache = true);
  template <class T>
  static Collection<T>* FindCollection(SceneObject* object, std::string_view path,
                                       bool use_cache = true) {
    return dynamic_cast<Collection<T>*>(FindCollection(object, path, use_cache));
  }
};
