/*
 * Edits a value from typed text and shows it in a label. One shared reference holds the selected
 * field, so selecting a field replaces the one before. Type filters each character through the
 * limit, the validation rule and the caller's validator, then stores the result through SetValue,
 * which updates the label and fires `changed`; Enter goes on to Submit.
 */
#include "engine/ui/toolkit/tk_input.h"

#include "engine/text/utf8_text.h"
#include "engine/ui/toolkit/tk_label.h"

REFLECT(TkInput, Component, FIELD(label), FIELD(value), FIELD(default_text), FIELD(character_limit),
        FIELD(validation), FIELD(input_type), METHOD(OnClick), METHOD(Submit));

namespace {

Ref<TkInput>& Current() {
  static Ref<TkInput> current;
  return current;
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char32_t c) {
  // Everything from U+00C0 up except the multiplication and division signs counts as a letter, so
  // Cyrillic and Chinese text passes the letter rules.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
// Changes ASCII only, unlike text::ToLower; in the username and name rules other letters keep the
// case they were typed in.
char32_t Lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}
char32_t Upper(char32_t c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

}  // namespace

void TkInput::Start() {
  Show();
}

void TkInput::OnDisable() {
  if (IsSelected()) Current() = nullptr;
}

TkInput* TkInput::Selected() {
  return Current().get();
}

void TkInput::SetSelected(bool selected) {
  if (selected) {
    Current() = this;
  } else if (IsSelected()) {
    Current() = nullptr;
  }
  Show();
}

void TkInput::OnClick() {
  SetSelected(true);
}

// Neither the validation rule nor the character limit applies here; they check typed text only.
// Setting an equal value fires nothing.
void TkInput::SetValue(std::string v) {
  if (v == value) return;
  value = std::move(v);
  Show();
  changed.Fire(value);
}

// Returns the character to insert, possibly in another case, or 0 to refuse it.
char32_t TkInput::Validate(const std::u32string& t, size_t pos, char32_t c) const {
  switch (validation) {
    case TkValidation::none:
      return c;
    case TkValidation::integer:
      if (IsDigit(c)) return c;
      return c == '-' && pos == 0 && t.find(U'-') == std::u32string::npos ? c : 0;
    case TkValidation::decimal:
      if (IsDigit(c)) return c;
      if (c == '-' && pos == 0 && t.find(U'-') == std::u32string::npos) return c;
      return c == '.' && t.find(U'.') == std::u32string::npos ? c : 0;
    case TkValidation::alphanumeric:
      return IsLetter(c) || IsDigit(c) ? c : 0;
    case TkValidation::username:
      if (IsLetter(c)) return Lower(c);
      return IsDigit(c) || c == '_' ? c : 0;
    case TkValidation::name: {
      // Letters, single spaces and apostrophes between them; each word starts in capitals.
      const char32_t before = pos > 0 ? t[pos - 1] : U' ';
      // The start of the text counts as following a space, so "mARY ann" becomes "Mary Ann", while
      // "o'neil" becomes "O'neil" because an apostrophe starts no word.
      if (IsLetter(c)) return before == U' ' ? Upper(c) : Lower(c);
      if (c == ' ' || c == '\'') return pos > 0 && IsLetter(before) ? c : 0;
      return 0;
    }
  }
  return 0;
}

void TkInput::Type(std::string_view typed) {
  std::u32string text = text::DecodeUtf8(value);
  bool submit = false;
  for (char32_t c : text::DecodeUtf8(typed)) {
    // Comes before the limit check, so a full field can still be shortened; one whole code point
    // goes, however many bytes it has.
    if (c == '\b') {
      if (!text.empty()) text.pop_back();
      continue;
    }
    // Whatever follows the line break is dropped: "ab\nc" adds "ab" and submits.
    if (c == '\n' || c == '\r') {
      submit = true;
      break;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (character_limit > 0 && static_cast<int>(text.size()) >= character_limit) continue;
    char32_t v = Validate(text, text.size(), c);
    // The validator sees only what the rule let through, and its answer is inserted without
    // another check.
    if (v && validator) {
      v = validator.Fire(text::EncodeUtf8(text), static_cast<int>(text.size()),
                         static_cast<uint32_t>(v));
    }
    if (v) text.push_back(v);
  }
  SetValue(text::EncodeUtf8(text));
  if (submit) Submit();
}

void TkInput::Submit() {
  // Handlers run while the field is still selected. If one selects another field, the call below
  // leaves that selection alone.
  submitted.Fire(value);
  SetSelected(false);
}

void TkInput::Show() {
  TkLabel* l = label.get();
  if (!l) return;
  if (value.empty() && !IsSelected()) {
    l->SetText(default_text);
  } else if (input_type == TkInputType::password) {
    // One star per code point, not per byte: "é" shows one.
    l->SetText(std::string(text::DecodeUtf8(value).size(), '*'));
  } else {
    l->SetText(value);
  }
}
