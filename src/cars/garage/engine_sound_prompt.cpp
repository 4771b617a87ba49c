#include "cars/garage/engine_sound_prompt.h"

#include <utility>

#include "core/settings/options.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"

void StartEngineWithSound(UIManager* ui, Object* owner, Callback<> start) {
  if (Options::IsSoundEnabled()) {
    start.Fire();
    return;
  }
  Alert* alert = ui ? ui->GetAlert() : nullptr;
  if (!alert) return;
  alert->Confirm("labelEngineSoundOn", "buttonLabelSoundOn",
                 {{owner,
                   [start = std::move(start)] {
                     Options::SetIsSoundEnabled(true);
                     start.Fire();
                   }}},
                 "buttonLabelNotNow", {});
}
