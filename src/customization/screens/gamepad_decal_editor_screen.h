// The decal being edited, played with a pad: an overlay over the decals mode that names the
// view and lists what each stick and button does. The placing itself stays with
// the decals mode's own `CurrentDecalEditor`: while this screen is up, that component's object
// sits under this screen (the stack hides the decals mode beneath) and works on this screen's
// context (the same view and the same layer), so there is one editor whichever way the player
// edits; it goes back home when this screen hides. The opener sets `CurrentSelectedCarSide`,
// `CurrentSelectedDecal` and `editor` before the screen starts; back closes it with the decal still
// being edited, Done and Delete end the editing and close it. Main thread only.
#pragma once

#include <string>

#include "ui/screens/view_model_abstract.h"

class CurrentDecalEditor;
class VMDecalsEditorContext;
class SceneObject;
class UiText;
class ViewDataDecal;

class VMGamepadDecalEditor : public ViewModelWithContextAbstract {
  REFLECTED;

 public:
  // Set by the opener; `editor` may be null (nothing is placed then, the screen only closes).
  std::string CurrentSelectedCarSide;
  Ptr<ViewDataDecal> CurrentSelectedDecal;
  Ref<CurrentDecalEditor> editor;

  // Set from the template.
  Ref<UiText> sideLabel;

  // The editing context made at the start; null before it.
  const Ptr<VMDecalsEditorContext>& EditorContext() const { return context_; }
  // The editing ended here (Done or Delete) rather than by back.
  bool EditingEnded() const { return editingEnded_; }

  void Done();
  void Flip();
  void Mirror();
  void Delete();
  void OnBackPressed() override;

 protected:
  void OnStart() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void OnEditingModeChanged(bool on);
  void TakeEditor();
  void GiveEditorBack();

  Ptr<VMDecalsEditorContext> context_;
  Ref<SceneObject> home_;
  bool editingEnded_ = false;
};
