// The widget toolkit's input field: a text typed into a label once the field is selected (by a
// click on its collider), checked character by character by a validation rule and an optional
// validator of the caller's, and submitted by Enter. The label shows the default text while
// the value is empty, and stars for a password.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class TkLabel;

enum class TkValidation : uint8_t { none, integer, decimal, alphanumeric, username, name };
REFLECT_ENUM(TkValidation, none, integer, decimal, alphanumeric, username, name);
enum class TkInputType : uint8_t { standard, password };
REFLECT_ENUM(TkInputType, standard, password);

class TkInput : public Component {
  REFLECTED;

 public:
  Ref<TkLabel> label;
  std::string value;
  std::string default_text;
  int character_limit = 0;  // code points; 0 for none
  TkValidation validation = TkValidation::none;
  TkInputType input_type = TkInputType::standard;

  Event<std::string> changed;
  Event<std::string> submitted;
  // Called for each typed character with the text so far and the insertion index; returns the
  // character to insert, or 0 to refuse it.
  Func<uint32_t(std::string, int, uint32_t)> validator;

  const std::string& Value() const { return value; }
  void SetValue(std::string v);
  // The field that takes typed text, or null.
  static TkInput* Selected();
  bool IsSelected() const { return Selected() == this; }
  void SetSelected(bool selected);
  // Typed text: '\b' erases the last character, '\n' or '\r' submits.
  void Type(std::string_view typed);
  void Submit();

  void OnClick();
  void Start() override;
  void OnDisable() override;

 private:
  char32_t Validate(const std::u32string& text, size_t pos, char32_t c) const;
  void Show();
};
