/*
 * Borrows the decals mode's editor object while this overlay is shown, by moving it under the
 * overlay and binding it to a context made here. OnStart builds that context from the opener's
 * fields; OnStart and OnShow both take the editor, and OnHide returns it. Done and Delete go
 * through the editor, and the end of editing comes back through the context's event, which closes
 * the screen.
 */
#include "customization/screens/gamepad_decal_editor_screen.h"

#include "core/log.h"
#include "customization/session/current_decal_editor.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "ui/text/localization_extensions.h"
#include "wire/CustomizationAsset.h"
#include "wire/DecalLayer.h"

REFLECT(VMGamepadDecalEditor, ViewModelWithContextAbstract, FIELD(sideLabel), METHOD(Done),
        METHOD(Flip), METHOD(Mirror), METHOD(Delete));

namespace {

// The name the decals mode gives its view buttons.
std::string SideText(const std::string& side) {
  if (side == "LEFT") return Localize("labelDecalViewLeft");
  if (side == "TOP") return Localize("labelDecalViewTop");
  return Localize("labelDecalViewRight");
}

}  // namespace

void VMGamepadDecalEditor::OnStart() {
  context_ = VMDecalsEditorContext::Make();
  context_->CurrentSelectedCarSide = CurrentSelectedCarSide;
  context_->CurrentSelectedDecal = CurrentSelectedDecal;
  context_->DecalEditingMode = CurrentSelectedDecal != nullptr;
  context_->DecalEditingModeChanged += {this, &VMGamepadDecalEditor::OnEditingModeChanged};
  SetContext(context_);
  sideLabel->SetText(SideText(CurrentSelectedCarSide));
  if (!CurrentSelectedDecal) {
    Log::Warning("VMGamepadDecalEditor: opened without a decal to edit");
    return;
  }
  TakeEditor();
}

void VMGamepadDecalEditor::OnShow() {
  TakeEditor();
}

void VMGamepadDecalEditor::OnHide() {
  GiveEditorBack();
}

// Can run twice in a row: home_ is recorded only while the object sits elsewhere, so a second call
// cannot store this screen as the home.
void VMGamepadDecalEditor::TakeEditor() {
  CurrentDecalEditor* e = editor.get();
  if (!e || !context_ || !context_->CurrentSelectedDecal || editingEnded_) return;
  SceneObject* o = e->GameObject();
  if (o->Parent() != GameObject()) {
    home_ = o->Parent();
    o->SetParent(GameObject(), false);
  }
  e->Bind(context_);
}

void VMGamepadDecalEditor::GiveEditorBack() {
  CurrentDecalEditor* e = editor.get();
  SceneObject* home = home_.get();
  if (!e || !home || e->GameObject()->Parent() != GameObject()) return;
  e->GameObject()->SetParent(home, false);
}

void VMGamepadDecalEditor::OnEditingModeChanged(bool on) {
  if (on) return;
  // Set before the close, so that a later TakeEditor does nothing and EditingEnded tells this
  // close from Back.
  editingEnded_ = true;
  CloseScreen();
}

void VMGamepadDecalEditor::Done() {
  CurrentDecalEditor* e = editor.get();
  // Without an editor or a decal no event would come to close the screen, so it closes itself.
  if (e && context_ && context_->CurrentSelectedDecal)
    e->DoneEditDecal();
  else
    CloseScreen();
}

void VMGamepadDecalEditor::Flip() {
  if (CurrentDecalEditor* e = editor.get()) e->Flip();
}

void VMGamepadDecalEditor::Mirror() {
  if (CurrentDecalEditor* e = editor.get()) e->Mirror();
}

void VMGamepadDecalEditor::Delete() {
  CurrentDecalEditor* e = editor.get();
  if (e && context_ && context_->CurrentSelectedDecal)
    e->DeleteDecal();
  else
    CloseScreen();
}

void VMGamepadDecalEditor::OnBackPressed() {
  CloseScreen();
}
