#include "upgrades/mechanic/mechanic_filter_tools.h"

#include <string>

#include "core/settings/options.h"
#include "engine/ui/ui_text.h"
#include "ui/text/localization.h"
#include "upgrades/model/mechanic_inventory_filter.h"

REFLECT(MechanicScreenFilterTools, Component, FIELD(filterModeText), FIELD(viewModeText),
        METHOD(OnFilterModeBtn), METHOD(OnViewModeBtn));

namespace {

const char* ModeName(int32_t mode) {
  switch (mode) {
    case 1:
      return "ByCategory";
    case 2:
      return "ByPlusPoints";
    default:
      return "ByCar";
  }
}

}  // namespace

void MechanicScreenFilterTools::UpdateFilterTools() {
  if (UiText* t = viewModeText.get())
    t->SetText(Localize(Options::IsBlueprintsAdvancedView()
                            ? "labelCrewMechanicManageViewMode_Advanced"
                            : "labelCrewMechanicManageViewMode_Simple"));
  if (UiText* t = filterModeText.get())
    t->SetText(Localize(std::string("labelCrewMechanicManageFilter_") +
                        ModeName(Options::MechanicFilterMode())));
}

void MechanicScreenFilterTools::OnFilterModeBtn() {
  const int32_t stored = Options::MechanicFilterMode();
  const int32_t mode =
      stored >= 0 && stored < MechanicInventoryFilter::kFilterModeCount ? stored : 0;
  Options::SetMechanicFilterMode((mode + 1) % MechanicInventoryFilter::kFilterModeCount);
  UpdateFilterTools();
  OnFilterChanged.Fire();
}

void MechanicScreenFilterTools::OnViewModeBtn() {
  Options::SetIsBlueprintsAdvancedView(!Options::IsBlueprintsAdvancedView());
  UpdateFilterTools();
  OnViewModeChanged.Fire();
}
