/*
 * Injection comes before OnAwaked, so pages can use their injected fields there.
 */
#include "social/profile/profile_tab.h"

#include "core/injector.h"

REFLECT(ProfileTab, Component);

void ProfileTab::Awake() {
  DependencyInjector::InjectObject(*this);
  OnAwaked();
}

void ProfileTab::OnEnable() {
  OnEnabled();
}
