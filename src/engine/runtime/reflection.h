// Reflection: the one declaration behind templates, bindings, commands and messages by name.
//
//   class Hud : public Screen {
//     REFLECTED;
//     Ref<Label> title;
//     void OnClick();
//     int Funds() const;  void SetFunds(int);
//   };
//   // hud.cpp
//   REFLECT(Hud, Screen, FIELD(title), METHOD(OnClick), PROPERTY(Funds));
//
// A field's C++ type says how it is read from data and converted to and from Value
// (FieldTraits below; enumerations through REFLECT_ENUM). References to scene objects and
// components are paths in data, resolved after a template's tree is built.
#pragma once

#include <array>
#include <cctype>
#include <concepts>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/containers.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/object.h"
#include "engine/runtime/value.h"

// Turns a class's REFLECT list into one TypeInfo that reads, writes, copies and calls members by
// name. Each macro in the list builds a MemberInfo whose functions take a plain Object;
// TypeInfo::Make sorts these by kind, links the base and records the factory and callback bits,
// and Register then publishes the finished info. Data enters a field through FieldTraits and its
// Parse, while bindings and calls go through Value. The functions cast the Object to the listing
// class unchecked, so they may only be given objects of that class or one derived from it.
class TypeInfo;

// Collects the errors and the deferred references of one data document.
class ParseContext {
 public:
  virtual ~ParseContext() = default;
  // Reports a problem at a node; the document fails to load.
  virtual void Error(const DataNode& at, std::string message) = 0;
};

// Enumerations read by name: REFLECT_ENUM(Mode, Drag, Drift) beside the enum.
template <class E>
struct EnumTraits;  // static constexpr std::array<std::pair<E, std::string_view>, N> names

// REFLECT_ENUM has to be seen before an enumeration is first used as a field; without it only
// ValueOfName or the numeric form can read the type.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::names; };

// Enumerations whose names live with their own declaration (the wire records' enumerations)
// offer `bool ValueOfName(const char*, size_t, E&)` beside it, found by argument lookup.
template <class E>
concept NamedByLookup = std::is_enum_v<E> && requires(const char* text, size_t size, E& out) {
  { ValueOfName(text, size, out) } -> std::same_as<bool>;
};

// When two enumerators share a value, the one listed first gives the name. A value that is not
// listed gives an empty text.
template <class E>
std::string_view EnumName(E value) {
  for (const auto& [v, name] : EnumTraits<E>::names) {
    if (v == value) return name;
  }
  return {};
}
template <class E>
bool EnumFromName(std::string_view name, E& out) {
  for (const auto& [v, n] : EnumTraits<E>::names) {
    if (n == name) {
      out = v;
      return true;
    }
  }
  return false;
}

#define STREVO_ENUM_ENTRY(E, v)    \
  std::pair<E, std::string_view> { \
    E::v, #v                       \
  }
// Uses its arguments twice, as values and as text, and pairs them by position. For "Drag, Drift"
// the scan takes characters 0 up to 4 as Drag, skips the comma and space, and takes 6 up to 11 as
// Drift. The list may therefore hold bare enumerator names only, and the macro belongs at global
// scope, where EnumTraits is declared.
#define REFLECT_ENUM(E, ...)                                                     \
  template <>                                                                    \
  struct EnumTraits<E> {                                                         \
    static constexpr auto names = [] {                                           \
      using enum E;                                                              \
      std::string_view text = #__VA_ARGS__;                                      \
      constexpr E values[] = {__VA_ARGS__};                                      \
      std::array<std::pair<E, std::string_view>, std::size(values)> out{};       \
      size_t at = 0;                                                             \
      for (size_t i = 0; i < std::size(values); ++i) {                           \
        while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;   \
        size_t end = at;                                                         \
        while (end < text.size() && text[end] != ',' && text[end] != ' ') ++end; \
        out[i] = {values[i], text.substr(at, end - at)};                         \
        at = end;                                                                \
      }                                                                          \
      return out;                                                                \
    }();                                                                         \
  }

// How a C++ type is read from data and converted to and from Value. Specialise it, or give
// the type a static `bool ParseData(const DataNode&, T&, ParseContext&)`.
template <class T, class = void>
struct FieldTraits;

namespace detail {
// Each of these four reports its own error through ctx before it returns false, so a caller passes
// the failure on without a second message.
bool ParseBool(const DataNode& n, bool& out, ParseContext& ctx);
bool ParseInt(const DataNode& n, int64_t& out, ParseContext& ctx);
bool ParseDouble(const DataNode& n, double& out, ParseContext& ctx);
bool ParseFloats(const DataNode& n, float* out, int count, ParseContext& ctx);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static bool Parse(const DataNode& n, bool& out, ParseContext& ctx) {
    return detail::ParseBool(n, out, ctx);
  }
  static Value ToValue(const bool& v) { return v; }
  static bool FromValue(const Value& v, bool& out) {
    out = v.AsBool();
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Parse(const DataNode& n, T& out, ParseContext& ctx) {
    // Parses into a local first, so a failed read leaves the field with the value it had.
    int64_t v = 0;
    if (!detail::ParseInt(n, v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
  }
  static Value ToValue(const T& v) { return v; }
  static bool FromValue(const Value& v, T& out) {
    out = static_cast<T>(v.AsInt());
    return true;
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Parse(const DataNode& n, T& out, ParseContext& ctx) {
    double v = 0;
    if (!detail::ParseDouble(n, v, ctx)) return false;
    out = static_cast<T>(v);
    return true;
  }
  static Value ToValue(const T& v) { return static_cast<double>(v); }
  static bool FromValue(const Value& v, T& out) {
    out = static_cast<T>(v.AsDouble());
    return true;
  }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  // Tries the names first and a number second; the two cannot be confused, since a C++ enumerator
  // name does not begin with a digit or a minus. Thus 2 or -1 goes to ParseInt, whose own error is
  // enough when it fails, while a misspelt name falls through to the "unknown value" message.
  static bool Parse(const DataNode& n, E& out, ParseContext& ctx) {
    if constexpr (NamedEnum<E>) {
      if (n.IsScalar() && EnumFromName(n.scalar, out)) return true;
    } else if constexpr (NamedByLookup<E>) {
      if (n.IsScalar() && ValueOfName(n.scalar.data(), n.scalar.size(), out)) return true;
    }
    int64_t v = 0;
    if (n.IsScalar() && !n.scalar.empty() &&
        (std::isdigit(static_cast<unsigned char>(n.scalar[0])) || n.scalar[0] == '-')) {
      if (!detail::ParseInt(n, v, ctx)) return false;
      out = static_cast<E>(v);
      return true;
    }
    ctx.Error(n, "unknown value '" + n.scalar + "'");
    return false;
  }
  // Goes out as a number, not as a name; FromValue accepts either form.
  static Value ToValue(const E& v) { return static_cast<int64_t>(v); }
  static bool FromValue(const Value& v, E& out) {
    if constexpr (NamedEnum<E>) {
      if (v.IsString()) return EnumFromName(v.AsString(), out);
    } else if constexpr (NamedByLookup<E>) {
      if (v.IsString()) return ValueOfName(v.AsString().data(), v.AsString().size(), out);
    }
    out = static_cast<E>(v.AsInt());
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static bool Parse(const DataNode& n, std::string& out, ParseContext& ctx) {
    if (n.IsNull()) {
      out.clear();
      return true;
    }
    if (!n.IsScalar()) {
      ctx.Error(n, "expected a text");
      return false;
    }
    out = n.scalar;
    return true;
  }
  static Value ToValue(const std::string& v) { return v; }
  static bool FromValue(const Value& v, std::string& out) {
    out = v.AsString();
    return true;
  }
};

template <int N, class V>
struct VectorFieldTraits {
  static bool Parse(const DataNode& n, V& out, ParseContext& ctx) {
    // Writes through the address of the first component, which relies on glm laying the components
    // out side by side.
    return detail::ParseFloats(n, &out[0], N, ctx);
  }
  static Value ToValue(const V& v) { return v; }
  static bool FromValue(const Value& v, V& out) {
    glm::vec4 x = v.AsVector();
    // AsVector gives four components whatever N is; a vec2 takes x and y and drops the rest.
    for (int i = 0; i < N; ++i) out[i] = x[i];
    return true;
  }
};
template <>
struct FieldTraits<glm::vec2> : VectorFieldTraits<2, glm::vec2> {};
template <>
struct FieldTraits<glm::vec3> : VectorFieldTraits<3, glm::vec3> {};
template <>
struct FieldTraits<glm::vec4> : VectorFieldTraits<4, glm::vec4> {};

// Types that read themselves.
template <class T>
    struct FieldTraits < T,
    std::enable_if_t < requires(const DataNode& n, T& t, ParseContext& c) {
  {
    T::ParseData(n, t, c)
  } -> std::convertible_to<bool>;
} >>{static bool Parse(const DataNode& n, T& out,
                       ParseContext& ctx){return T::ParseData(n, out, ctx);
}
static Value ToValue(const T&) {
  // Such a type travels from data into a field and no further: a binding that reads it gets an
  // empty Value, and one that writes it is told false.
  return {};
}
static bool FromValue(const Value&, T&) {
  return false;
}
}
;

template <class T>
struct FieldTraits<std::vector<T>> {
  static bool Parse(const DataNode& n, std::vector<T>& out, ParseContext& ctx) {
    // Cleared before the checks, so data replaces a default list instead of adding to it, and a
    // null node means an empty list. After a bad item the vector keeps its full length and the
    // result is false.
    out.clear();
    if (n.IsNull()) return true;
    if (!n.IsList()) {
      ctx.Error(n, "expected a list");
      return false;
    }
    out.resize(n.items.size());
    bool ok = true;
    for (size_t i = 0; i < n.items.size(); ++i) {
      ok = FieldTraits<T>::Parse(n.items[i], out[i], ctx) && ok;
    }
    return ok;
  }
  static Value ToValue(const std::vector<T>&) { return {}; }
  static bool FromValue(const Value&, std::vector<T>&) { return false; }
};

class TypeInfo;
// Pointers to reflected objects: in data they are paths, resolved later by the loader.
template <class T>
concept ReflectedType = std::is_base_of_v<Object, T> && requires { T::StaticType(); };

// Which functions are set depends on kind. A value field has parse, get, set and, if its type can
// be copy-assigned, copy; a reference has referenced, set_reference, get_reference, get and set.
// The others stay empty, and calling an empty std::function throws, so look at kind or test the
// function first.
struct FieldInfo {
  enum class Kind { Value, Reference, OwnedReference };
  std::string_view name;
  Kind kind = Kind::Value;
  // For references: the pointed-to type (a function, since a type may point to itself).
  const TypeInfo& (*referenced)() = nullptr;
  // True for REQUIRED; FIELD and OPTIONAL leave it false, and OPTIONAL's mark is kept in a
  // separate table (optional_reference.h).
  bool required = false;
  // Reads the field from data (value fields).
  std::function<bool(Object&, const DataNode&, ParseContext&)> parse;
  // Value conversions for bindings and messages.
  std::function<Value(const Object&)> get;
  std::function<bool(Object&, const Value&)> set;
  // References: set and read the pointed-to object.
  std::function<void(Object&, Object*)> set_reference;
  std::function<Object*(const Object&)> get_reference;
  // Copies the field from another instance of the same type (value fields).
  std::function<void(Object&, const Object&)> copy;
};

// The arity is the number of declared parameters, but invoke does not enforce it: missing
// arguments arrive as empty Values and surplus ones are ignored.
struct MethodInfo {
  std::string_view name;
  int arity = 0;
  std::function<Value(Object&, const std::vector<Value>&)> invoke;
};

struct PropertyInfo {
  std::string_view name;
  std::function<Value(const Object&)> get;
  std::function<bool(Object&, const Value&)> set;  // empty when read-only
};

// One reflected member, as REFLECT lists them.
struct MemberInfo {
  enum class What { Field, Method, Property } what;
  FieldInfo field;
  MethodInfo method;
  PropertyInfo property;
};

// Which component callbacks a class overrides, so the frame loop calls only those.
enum ComponentCallback : uint32_t {
  // One bit each, so the callbacks combine into a mask: overriding Update and OnApplicationQuit
  // gives 1 + 16 = 17.
  kCallUpdate = 1,
  kCallLateUpdate = 2,
  kCallFixedUpdate = 4,
  kCallPause = 8,
  kCallQuit = 16,
};

// A reflected class keeps its one instance as a static inside StaticType, and a type is identified
// by that address: IsA compares pointers along the base chain. A copy would therefore count as a
// different type. Moving stays possible so that Make can return what it builds, but not after
// Register, which stores the address.
class TypeInfo {
 public:
  // The name as written in REFLECT, and its last part after "::".
  std::string_view FullName() const noexcept { return full_name_; }
  std::string_view Name() const noexcept { return name_; }
  const TypeInfo* Base() const noexcept { return base_; }
  bool IsA(const TypeInfo& other) const noexcept;
  bool CanCreate() const noexcept { return static_cast<bool>(factory_); }
  // A new instance (with its Inject<> fields filled); null for abstract types.
  Ptr<Object> Create() const { return factory_ ? factory_() : nullptr; }
  uint32_t Callbacks() const noexcept { return callbacks_; }
  const std::type_info& CppType() const noexcept { return *cpp_type_; }

  // Lookups search the type, then its bases.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
  const PropertyInfo* FindProperty(std::string_view name) const;
  // Own members only, in declaration order.
  const std::vector<FieldInfo>& Fields() const noexcept { return fields_; }
  const std::vector<MethodInfo>& Methods() const noexcept { return methods_; }
  const std::vector<PropertyInfo>& Properties() const noexcept { return properties_; }

  // A registered type by short or full name; null when unknown or ambiguous.
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();

  template <class T, class Base>
  static TypeInfo Make(std::string_view full_name, std::initializer_list<MemberInfo> members);

  TypeInfo(std::string_view full_name, const TypeInfo* base, const std::type_info& cpp_type);
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo(TypeInfo&&) = default;

  // Makes the type findable by name; REFLECT calls it once the info is in place.
  void Register() const;

 private:
  // A view, not a copy: the text has to outlive the type. REFLECT passes a string literal, and the
  // short name is a slice of the same text.
  std::string_view full_name_;
  std::string_view name_;
  const TypeInfo* base_ = nullptr;
  const std::type_info* cpp_type_ = nullptr;
  std::function<Ptr<Object>()> factory_;
  uint32_t callbacks_ = 0;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  std::vector<PropertyInfo> properties_;
};

namespace reflect {

// Detects overrides from the type of a member pointer, which names the class that declares the
// function. While Update is inherited from the root C, its pointer type is void (C::*)(); once the
// class or one in between declares its own, the type differs and the bit is set. Each callback
// must be accessible from here and not overloaded, or the expression does not compile. A type
// without StrevoComponentRoot gets 0.
template <class T>
constexpr uint32_t CallbackMask() {
  if constexpr (requires { typename T::StrevoComponentRoot; }) {
    using C = typename T::StrevoComponentRoot;
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (C::*)()>) mask |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (C::*)()>) {
      mask |= kCallLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (C::*)()>) {
      mask |= kCallFixedUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (C::*)(bool)>) {
      mask |= kCallPause;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (C::*)()>) {
      mask |= kCallQuit;
    }
    return mask;
  } else {
    return 0;
  }
}

// A void type means "not a Ref or Ptr". The owned flag exists only in the two specialisations
// below, so test for void before reading it.
template <class T>
struct PointerTarget {
  using type = void;
};
template <class T>
struct PointerTarget<Ref<T>> {
  using type = T;
  static constexpr bool owned = false;
};
template <class T>
struct PointerTarget<Ptr<T>> {
  using type = T;
  static constexpr bool owned = true;
};

template <class T>
Ptr<Object> Create() {
  return Ptr<Object>(New<T>());
}

template <class M>
struct MemberPointer;
template <class C, class F>
struct MemberPointer<F C::*> {
  using type = F;
};

// The accessors of one field, as plain functions: every field of a kind then shares the
// same function wrappers, which keeps the reflection cheap to compile.
template <class Self, auto member>
struct FieldAccess {
  using F = typename MemberPointer<decltype(member)>::type;
  using Target = typename PointerTarget<F>::type;

  // A null target, or an object that is not a Target, clears the field without a word. Whoever
  // wants to report a wrong type has to compare it with the field's referenced type beforehand.
  static void SetReference(Object& o, Object* target) {
    static_cast<Self&>(o).*member = dynamic_cast<Target*>(target);
  }
  static Object* GetReference(const Object& o) {
    return (static_cast<const Self&>(o).*member).get();
  }
  static Value GetObject(const Object& o) {
    return Value(Ptr<Object>((static_cast<const Self&>(o).*member).get()));
  }
  // Answers true even when the value holds no object or one of another type; the field is then
  // null.
  static bool SetObject(Object& o, const Value& v) {
    static_cast<Self&>(o).*member = dynamic_cast<Target*>(v.AsObject().get());
    return true;
  }
  static bool Parse(Object& o, const DataNode& n, ParseContext& ctx) {
    return FieldTraits<F>::Parse(n, static_cast<Self&>(o).*member, ctx);
  }
  static Value Get(const Object& o) {
    return FieldTraits<F>::ToValue(static_cast<const Self&>(o).*member);
  }
  static bool Set(Object& o, const Value& v) {
    return FieldTraits<F>::FromValue(v, static_cast<Self&>(o).*member);
  }
  static void Copy(Object& dst, const Object& src) {
    static_cast<Self&>(dst).*member = static_cast<const Self&>(src).*member;
  }
};

template <class Self, auto member>
MemberInfo Field(std::string_view name, bool required = false) {
  using Access = FieldAccess<Self, member>;
  using F = typename Access::F;
  using Target = typename Access::Target;
  MemberInfo m{MemberInfo::What::Field, {}, {}, {}};
  FieldInfo& f = m.field;
  f.name = name;
  f.required = required;
  // Only a Ref or Ptr to a type with StaticType becomes a reference; other fields, raw pointers
  // included, take the value branch and need a FieldTraits. Target must be a complete type here,
  // so the source file with the REFLECT has to include its header.
  if constexpr (!std::is_void_v<Target> && ReflectedType<Target>) {
    f.kind = PointerTarget<F>::owned ? FieldInfo::Kind::OwnedReference : FieldInfo::Kind::Reference;
    // Takes the address and does not call it: this runs while the owner's static info is being
    // built, and for a class that points to itself a call would re-enter that same initialisation.
    f.referenced = &Target::StaticType;
    f.set_reference = &Access::SetReference;
    f.get_reference = &Access::GetReference;
    f.get = &Access::GetObject;
    f.set = &Access::SetObject;
  } else {
    f.kind = FieldInfo::Kind::Value;
    f.parse = &Access::Parse;
    f.get = &Access::Get;
    f.set = &Access::Set;
    // A move-only field leaves copy empty, so test it before the call.
    if constexpr (std::is_copy_assignable_v<F>) f.copy = &Access::Copy;
  }
  return m;
}

// Returns a fresh object of the decayed type, so a parameter declared as const std::string& binds
// to a temporary that lives until the call ends. A parameter taken by non-const lvalue reference
// cannot bind to it, and such a method does not compile in a REFLECT list.
template <class Arg>
std::decay_t<Arg> ArgFrom(const Value& v) {
  using D = std::decay_t<Arg>;
  if constexpr (std::is_same_v<D, Value>) {
    return v;
  } else if constexpr (requires { typename PointerTarget<D>::type; } &&
                       !std::is_void_v<typename PointerTarget<D>::type>) {
    return D(v.As<typename PointerTarget<D>::type>());
  } else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
    // An object of another type arrives as null, so the method has to check its pointer.
    return dynamic_cast<D>(v.AsObject().get());
  } else {
    // The result of FromValue is not looked at: an enumeration given an unlisted name reaches the
    // method as its zero value.
    D out{};
    FieldTraits<D>::FromValue(v, out);
    return out;
  }
}

template <class R>
Value ResultToValue(R&& r) {
  using D = std::decay_t<R>;
  // Value's own constructors come first; FieldTraits serves the types they do not take, such as
  // scoped enumerations.
  if constexpr (std::is_constructible_v<Value, D>) {
    return Value(std::forward<R>(r));
  } else {
    return FieldTraits<D>::ToValue(r);
  }
}

template <class Self, class R, class... A, size_t... I>
Value InvokeWith(Self& self, R (Self::*method)(A...), const std::vector<Value>& args,
                 std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    (self.*method)(ArgFrom<A>(I < args.size() ? args[I] : Value())...);
    return {};
  } else {
    return ResultToValue((self.*method)(ArgFrom<A>(I < args.size() ? args[I] : Value())...));
  }
}

// Base is deduced from the pointer and is the class that declares the method. It differs from Self
// when an inherited method is listed, so the object is cast to Self first and then passed on as a
// Base.
template <class Self, class Base, class R, class... A>
MemberInfo Method(std::string_view name, R (Base::*method)(A...)) {
  MemberInfo m{MemberInfo::What::Method, {}, {}, {}};
  m.method.name = name;
  m.method.arity = sizeof...(A);
  m.method.invoke = [method](Object& o, const std::vector<Value>& args) {
    return InvokeWith<Base>(static_cast<Self&>(o), method, args, std::index_sequence_for<A...>{});
  };
  return m;
}
// A pointer to a const method has a type of its own, which the overload above does not match.
template <class Self, class Base, class R, class... A>
MemberInfo Method(std::string_view name, R (Base::*method)(A...) const) {
  MemberInfo m{MemberInfo::What::Method, {}, {}, {}};
  m.method.name = name;
  m.method.arity = sizeof...(A);
  m.method.invoke = [method](Object& o, const std::vector<Value>& args) -> Value {
    const Self& self = static_cast<Self&>(o);
    auto call = [&]<size_t... I>(std::index_sequence<I...>) -> Value {
      if constexpr (std::is_void_v<R>) {
        (self.*method)(ArgFrom<A>(I < args.size() ? args[I] : Value())...);
        return {};
      } else {
        return ResultToValue((self.*method)(ArgFrom<A>(I < args.size() ? args[I] : Value())...));
      }
    };
    return call(std::index_sequence_for<A...>{});
  };
  return m;
}

template <class Self, class Get, class SetFn>
MemberInfo Property(std::string_view name, Get get, SetFn set) {
  MemberInfo m{MemberInfo::What::Property, {}, {}, {}};
  m.property.name = name;
  m.property.get = [get](const Object& o) { return get(static_cast<const Self&>(o)); };
  // A set given as nullptr leaves the property's set empty, which marks it as read-only.
  if constexpr (!std::is_same_v<SetFn, std::nullptr_t>) {
    m.property.set = [set](Object& o, const Value& v) { return set(static_cast<Self&>(o), v); };
  }
  return m;
}

}  // namespace reflect

template <class T, class Base>
TypeInfo TypeInfo::Make(std::string_view full_name, std::initializer_list<MemberInfo> members) {
  const TypeInfo* base = nullptr;
  // The root of a hierarchy names itself as its base and gets none here. For any other class this
  // call builds the base's info first, so a base made with REFLECT is registered before its
  // derived types.
  if constexpr (!std::is_same_v<T, Base>) base = &Base::StaticType();
  TypeInfo info(full_name, base, typeid(T));
  // An abstract type, or one without a public default constructor, gets no factory: CanCreate is
  // then false and Create returns null.
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.factory_ = &reflect::Create<T>;
  }
  info.callbacks_ = reflect::CallbackMask<T>();
  for (const MemberInfo& m : members) {
    switch (m.what) {
      case MemberInfo::What::Field:
        info.fields_.push_back(m.field);
        break;
      case MemberInfo::What::Method:
        info.methods_.push_back(m.method);
        break;
      case MemberInfo::What::Property:
        info.properties_.push_back(m.property);
        break;
    }
  }
  return info;
}

// Two steps are needed so that __LINE__ is expanded before it is pasted. Pasting it directly would
// give each REFLECT in a file the same variable name.
#define STREVO_CONCAT_(a, b) a##b
#define STREVO_CONCAT(a, b) STREVO_CONCAT_(a, b)

// Inside a class: declares its reflection and its service hooks; what follows is private.
#define REFLECTED                                   \
 public:                                            \
  static const TypeInfo& StaticType();              \
  const TypeInfo& Type() const override;            \
  static Ptr<Object> StrevoCreateService();         \
  static void StrevoPostConstruct(Object& service); \
  static void StrevoDispose(Object& service);       \
                                                    \
 private:                                           \
  using StrevoReflectedTag = void

// In the class's .cpp: its name, its base and its reflected members.
#define REFLECT(Class, BaseClass, ...)                                                    \
  const TypeInfo& Class::StaticType() {                                                   \
    using Self [[maybe_unused]] = Class;                                                  \
    static const TypeInfo info = TypeInfo::Make<Class, BaseClass>(#Class, {__VA_ARGS__}); \
    static const bool registered = (info.Register(), true);                               \
    (void)registered;                                                                     \
    return info;                                                                          \
  }                                                                                       \
  const TypeInfo& Class::Type() const {                                                   \
    return StaticType();                                                                  \
  }                                                                                       \
  [[maybe_unused]] static const TypeInfo& STREVO_CONCAT(strevo_type_, __LINE__) =         \
      Class::StaticType()

// Self is the alias that REFLECT declares inside StaticType, so these macros work only in its
// list. As that is a member function of the class, they can also name its private members.
#define FIELD(name) reflect::Field<Self, &Self::name>(#name)
// A reference that every template must set.
#define REQUIRED(name) reflect::Field<Self, &Self::name>(#name, true)
// The name must not be overloaded, since a bare &Self::name could not then be resolved to one
// method.
#define METHOD(name) reflect::Method<Self>(#name, &Self::name)
// Pairs a getter with a setter by name: Funds reads through Funds() and writes through SetFunds(),
// if one accepts the getter's decayed type. The set function is installed either way; without a
// matching setter it returns false. A caller therefore has to look at the result and not only at
// whether set is empty.
#define PROPERTY(name)                                                       \
  reflect::Property<Self>(                                                   \
      #name, [](const auto& s) { return reflect::ResultToValue(s.name()); }, \
      [](auto& s, const Value& v) -> bool {                                  \
        using P = std::decay_t<decltype(s.name())>;                          \
        if constexpr (requires(P p) { s.Set##name(p); }) {                   \
          s.Set##name(reflect::ArgFrom<P>(v));                               \
          return true;                                                       \
        } else {                                                             \
          return false;                                                      \
        }                                                                    \
      })
