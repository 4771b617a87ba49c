// Reads, writes and calls members by a "."-separated path of names, for developer tools.
// Instance members are the reflected fields and properties of objects; static members are the
// ones registered here by class name (Options registers its options). Failures throw
// std::runtime_error with the path in the message.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/value.h"

namespace ExpressionEvaluator {

// Without an object the first two parts name a static member ("Options.HostTag").
Value GetValue(Object* object, const std::string& expression);
void SetValue(Object* object, const std::string& expression, const Value& value);
// "Method()" on the object, or "Class.Method()", or "Class.Property.Method()".
Value Invoke(Object* object, const std::string& expression, const std::vector<Value>& arguments);

Value GetField(Object* object, const std::string& name);
void SetField(Object* object, const std::string& name, const Value& value);
Value GetStaticField(const std::string& className, const std::string& name);
void SetStaticField(const std::string& className, const std::string& name, const Value& value);

struct StaticMember {
  std::function<Value()> get;
  std::function<void(const Value&)> set;                   // empty when read-only
  std::function<Value(const std::vector<Value>&)> invoke;  // a static method, when it is one
};
void RegisterStatic(const std::string& className, const std::string& name, StaticMember member);

}  // namespace ExpressionEvaluator
