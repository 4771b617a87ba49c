// OPTIONAL(name) in a REFLECT list: a reference that a template may leave unset.
//
// Every reference field (Ref<>, Ptr<> or a pointer to a reflected type) is required: a
// template that builds the class and leaves it unset is an error naming the file, the line
// and the key (engine/runtime/template.h), and tests/ui/every_template_test.cpp fails on it.
// Mark optional only what the class checks for null, or what its code fills itself.
//
//   #include "engine/runtime/optional_reference.h"
//   REFLECT(CarShopScreen, ScreenController, FIELD(tileList), OPTIONAL(hint));
//
// The mark lives in its own header so that marking a class's reference rebuilds that class
// only.
#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/runtime/reflection.h"

namespace reflect {

// Remembers, at registration, that `type`'s own reference `field` may stay unset.
void MarkOptional(const std::type_info& type, std::string_view field);
bool IsOptional(const std::type_info& type, std::string_view field);

template <class Self, auto member>
MemberInfo OptionalField(std::string_view name) {
  MarkOptional(typeid(Self), name);
  return Field<Self, member>(name);
}

}  // namespace reflect

#define OPTIONAL(name) reflect::OptionalField<Self, &Self::name>(#name)
