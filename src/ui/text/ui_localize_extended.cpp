/*
 * Composes one text out of the entries and writes it into the toolkit label, text or picture
 * beside the component. Start, a later enable and a language change all run the same pass,
 * Localize: compose, write, refresh layouts and letter case as the flags ask, then fire
 * OnLocalized. `started_` keeps an enable before Start from writing, and `listening_` keeps the
 * language listener from being added twice.
 */
#include "ui/text/ui_localize_extended.h"

#include <algorithm>

#include "core/settings/options.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/scene_object.h"
#include "engine/text/utf8_text.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/binding/label_effects.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"

REFLECT(UILocalizeExtended, Component, FIELD(UpdateSelfLayout), FIELD(UpdateParentLayout),
        FIELD(UpdateQorLabelChangeCase), FIELD(entries));

void LocalizationEntry::MakeKeyOneLine() {
  key.erase(std::remove_if(key.begin(), key.end(), [](char c) { return c == '\n' || c == '\r'; }),
            key.end());
}

bool LocalizationEntry::ParseData(const DataNode& n, LocalizationEntry& out, ParseContext& ctx) {
  if (!n.IsMap()) return FieldTraits<std::string>::Parse(n, out.key, ctx);
  bool ok = true;
  if (const DataNode* k = n.Find("key")) ok = FieldTraits<std::string>::Parse(*k, out.key, ctx);
  if (const DataNode* l = n.Find("localize")) {
    // The parse stands left of `ok` so that it still runs after an earlier field has failed; one
    // failure makes the whole result false.
    ok = FieldTraits<bool>::Parse(*l, out.localize, ctx) && ok;
  }
  if (const DataNode* u = n.Find("units")) ok = FieldTraits<bool>::Parse(*u, out.units, ctx) && ok;
  if (const DataNode* f = n.Find("format")) {
    ok = FieldTraits<StringFormat>::Parse(*f, out.format, ctx) && ok;
  }
  return ok;
}

bool UILocalizeExtended::OneLine() const {
  // A text on the object decides before a picture does; with neither of them the keys keep their
  // line breaks.
  if (auto* t = GetComponent<UiText>()) return !t->wrap;
  return GetComponent<UiPicture>() != nullptr;
}

std::string UILocalizeExtended::Compose() {
  std::string out;
  bool one_line = OneLine();
  for (LocalizationEntry& e : entries) {
    // This edits the stored entry, not a copy, so the breaks stay gone even if the label wraps
    // later.
    if (one_line) e.MakeKeyOneLine();
    // The suffix is added before the lookup, so with `localize` false it becomes part of the shown
    // text.
    std::string key = e.units && Options::IsMetric() ? e.key + "-metric" : e.key;
    std::string piece = e.localize ? ::Localize(key) : key;
    switch (e.format) {
      // Letters beyond ASCII (a translation's umlauts and accents) change case too.
      case LocalizationEntry::StringFormat::ToLower:
        piece = text::ToLower(piece);
        break;
      case LocalizationEntry::StringFormat::ToUpper:
        piece = text::ToUpper(piece);
        break;
      case LocalizationEntry::StringFormat::ToTitleCase:
        piece = LocalizationExtensions::ToTitleCase(piece);
        break;
      case LocalizationEntry::StringFormat::None:
        break;
    }
    out += piece;
  }
  return out;
}

void UILocalizeExtended::SetValue(const std::string& text) {
  // So a component without entries leaves the label's present text alone.
  if (text.empty()) return;
  // A toolkit label keeps its own text and the core text beside it in step.
  if (auto* label = GetComponent<TkLabel>()) {
    label->SetText(text);
  } else if (auto* t = GetComponent<UiText>()) {
    // The label of a text field shows the field's placeholder; any other text inside the
    // field (a caption, a counter) is a text of its own.
    if (auto* field = GameObject()->GetComponentInParent<UiInputField>();
        field && field->GameObject()->Find("Label") == GameObject()) {
      field->SetPlaceholder(text);
      return;
    }
    t->SetText(text);
  } else if (auto* p = GetComponent<UiPicture>()) {
    p->SetPicture(text);
  }
}

void UILocalizeExtended::Localize() {
  SetValue(Compose());
  if (UpdateSelfLayout) {
    if (auto* r = GetComponent<UiRect>()) r->MarkLayoutDirty();
  }
  if (UpdateParentLayout) {
    // Only the nearest ancestor with a layout is marked; the walk ends there even if it has no
    // UiRect.
    for (SceneObject* o = GameObject()->Parent(); o; o = o->Parent()) {
      if (o->GetComponent<UiLayout>()) {
        if (auto* r = o->GetComponent<UiRect>()) r->MarkLayoutDirty();
        break;
      }
    }
  }
  if (UpdateQorLabelChangeCase) {
    if (auto* changer = GetComponent<QorLabelChangeCase>()) changer->Apply();
  }
  OnLocalized.Fire();
}

void UILocalizeExtended::Start() {
  started_ = true;
  if (!listening_) {
    // An inactive component skips the language change; OnEnable catches up by localizing again.
    Localization::OnLocalize() += {this, [this] {
                                     if (IsActiveAndEnabled()) Localize();
                                   }};
    listening_ = true;
  }
  Localize();
}

void UILocalizeExtended::OnEnable() {
  if (started_) Localize();
}

void UILocalizeExtended::OnDestroy() {
  // The listener captures `this`, so it must be gone before the component is.
  Localization::OnLocalize().RemoveOwner(this);
}
