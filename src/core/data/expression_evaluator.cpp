/*
 * Resolves dotted names to values, assignments and calls. GetValue and SetValue split the
 * expression, start from the given object or a registered static member, and step through the
 * parts with GetField; SetValue leaves the last name to SetField, and Invoke looks its last name
 * up as a method. Static members live in one table, keyed by class name and then member name, and
 * must be registered before they are looked up.
 */
#include "core/data/expression_evaluator.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "core/settings/options.h"
#include "engine/runtime/reflection.h"

namespace ExpressionEvaluator {
namespace {

// The table is a local static so that it is constructed on first use: RegisterStatic already runs
// during static initialization, when a namespace-scope map might not be constructed yet.
std::map<std::string, std::map<std::string, StaticMember>>& Statics() {
  static std::map<std::string, std::map<std::string, StaticMember>> statics;
  return statics;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    // Text without a dot, even empty text, comes back as one part, and callers rely on that for
    // parts[0] and parts.back(). In the last round `end` is npos and substr cuts the oversized
    // length to what is left.
    size_t end = text.find('.', start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string Describe(const Object& object) {
  return std::string(object.Type().FullName());
}

const StaticMember& FindStatic(const std::string& className, const std::string& name) {
  auto type = Statics().find(className);
  if (type == Statics().end()) throw std::runtime_error("Class " + className + " not found");
  auto member = type->second.find(name);
  if (member == type->second.end()) {
    throw std::runtime_error("Static field " + name + " not found in class " + className);
  }
  return member->second;
}

// Follows the parts from `from` up to but not including `to`; when the two are equal the value
// comes back unchanged. A null object with parts still to follow ends in GetField's exception.
Value Walk(Value value, const std::vector<std::string>& parts, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) value = GetField(value.AsObject().get(), parts[i]);
  return value;
}

// The options a developer reaches by name.
[[maybe_unused]] const bool optionsRegistered = [] {
  // The accessors are plain function pointers, so the inner lambdas copy them and depend on no
  // local of this initializer. The third member stays empty, which makes Invoke on
  // "Options.Host()" throw.
  auto text = [](std::string (*get)(), void (*set)(const std::string&)) {
    return StaticMember{
        [get] { return Value(get()); }, [set](const Value& v) { set(v.AsString()); }, {}};
  };
  auto flag = [](bool (*get)(), void (*set)(bool)) {
    return StaticMember{
        [get] { return Value(get()); }, [set](const Value& v) { set(v.AsBool()); }, {}};
  };
  RegisterStatic("Options", "HostTag", text(&Options::HostTag, &Options::SetHostTag));
  RegisterStatic("Options", "Host", text(&Options::Host, &Options::SetHost));
  RegisterStatic("Options", "CustomHost", text(&Options::CustomHost, &Options::SetCustomHost));
  RegisterStatic("Options", "IsSoundEnabled",
                 flag(&Options::IsSoundEnabled, &Options::SetIsSoundEnabled));
  RegisterStatic("Options", "IsMusicEnabled",
                 flag(&Options::IsMusicEnabled, &Options::SetIsMusicEnabled));
  RegisterStatic("Options", "IsHapticsEnabled",
                 flag(&Options::IsHapticsEnabled, &Options::SetIsHapticsEnabled));
  RegisterStatic("Options", "IsHideHud", flag(&Options::IsHideHud, &Options::SetIsHideHud));
  RegisterStatic("Options", "DevNewAccountEveryLaunch",
                 flag(&Options::DevNewAccountEveryLaunch, &Options::SetDevNewAccountEveryLaunch));
  RegisterStatic("Options", "DevSkipFirstRaceTutorial",
                 flag(&Options::DevSkipFirstRaceTutorial, &Options::SetDevSkipFirstRaceTutorial));
  return true;
}();

}  // namespace

void RegisterStatic(const std::string& className, const std::string& name, StaticMember member) {
  Statics()[className][name] = std::move(member);
}

Value GetStaticField(const std::string& className, const std::string& name) {
  const auto& member = FindStatic(className, name);
  if (!member.get)
    throw std::runtime_error("Static field " + name + " not found in class " + className);
  return member.get();
}

void SetStaticField(const std::string& className, const std::string& name, const Value& value) {
  const auto& member = FindStatic(className, name);
  // An empty setter marks a read-only member, and the attempt is reported like a missing name.
  if (!member.set)
    throw std::runtime_error("Static field " + name + " not found in class " + className);
  member.set(value);
}

Value GetField(Object* object, const std::string& name) {
  if (!object) throw std::runtime_error("Cant get field " + name + " from null");
  const TypeInfo& type = object->Type();
  // Fields win over properties of the same name, and a reference getter over a plain one. A field
  // with neither getter does not fail yet: the property lookup still gets its turn.
  if (const FieldInfo* field = type.FindField(name)) {
    if (field->get_reference) return Value(field->get_reference(*object));
    if (field->get) return field->get(*object);
  }
  if (const PropertyInfo* property = type.FindProperty(name); property && property->get) {
    return property->get(*object);
  }
  throw std::runtime_error("Field " + name + " not found in " + Describe(*object));
}

void SetField(Object* object, const std::string& name, const Value& value) {
  if (!object) throw std::runtime_error("Cant get field " + name + " from null");
  const TypeInfo& type = object->Type();
  if (const FieldInfo* field = type.FindField(name)) {
    if (field->set_reference) {
      field->set_reference(*object, value.AsObject().get());
      return;
    }
    // A setter that returns false lets the search go on to the property; if that refuses too, the
    // error is the same as for an unknown name.
    if (field->set && field->set(*object, value)) return;
  }
  if (const PropertyInfo* property = type.FindProperty(name); property && property->set) {
    if (property->set(*object, value)) return;
  }
  throw std::runtime_error("Field " + name + " not found in " + Describe(*object));
}

Value GetValue(Object* object, const std::string& expression) {
  auto parts = Split(expression);
  if (object) return Walk(Value(object), parts, 0, parts.size());
  if (parts.size() < 2)
    throw std::runtime_error("Object for expression " + expression + " is null");
  // The static member uses up two parts: "Options.Host" leaves nothing to walk, while "A.B.c"
  // reads c from the value of A.B.
  return Walk(GetStaticField(parts[0], parts[1]), parts, 2, parts.size());
}

void SetValue(Object* object, const std::string& expression, const Value& value) {
  auto parts = Split(expression);
  Value target;
  size_t from = 0;
  if (object) {
    target = Value(object);
  } else if (parts.size() == 2) {
    SetStaticField(parts[0], parts[1], value);
    return;
  } else if (parts.size() < 2) {
    throw std::runtime_error("Object for expresseion " + expression + " is null");
  } else {
    target = GetStaticField(parts[0], parts[1]);
    from = 2;
  }
  // The walk ends before the last part, the one to be assigned. With an object, "a.b.c" reads a
  // and b and sets c on the result; without one, "A.B.c" reads the static A.B, walks nothing
  // further and sets c on it.
  target = Walk(target, parts, from, parts.size() - 1);
  SetField(target.AsObject().get(), parts.back(), value);
}

Value Invoke(Object* object, const std::string& expression, const std::vector<Value>& arguments) {
  std::string bare = expression;
  // Parentheses are removed wherever they stand; the arguments come from the vector alone.
  std::erase_if(bare, [](char c) { return c == '(' || c == ')'; });
  auto parts = Split(bare);
  auto call = [&](Object* target, const std::string& method) -> Value {
    if (!target) throw std::runtime_error("Cant get field " + method + " from null");
    const MethodInfo* info = target->Type().FindMethod(method);
    if (!info) throw std::runtime_error("Field " + method + " not found in " + Describe(*target));
    return info->invoke(*target, arguments);
  };
  if (object) return call(object, parts[0]);
  if (parts.size() == 3) return call(GetStaticField(parts[0], parts[1]).AsObject().get(), parts[2]);
  if (parts.size() == 2) {
    const auto& member = FindStatic(parts[0], parts[1]);
    if (!member.invoke) {
      throw std::runtime_error("Static field " + parts[1] + " not found in class " + parts[0]);
    }
    return member.invoke(arguments);
  }
  return Value();
}

}  // namespace ExpressionEvaluator
