/*
 * Switches the survey tile between hidden, locked and labelled, from the configuration and the
 * provider's answer. Each update locks the tile again before asking, so an earlier answer never
 * stays on show.
 */
#include "rewards/gifts/product_tile_pollfish.h"

#include "engine/runtime/scene_object.h"
#include "platform/services/surveys.h"
#include "player/config.h"
#include "player/settings.h"

REFLECT(ProductTilePollfish, Component, FIELD(lockImage), FIELD(label), FIELD(button),
        METHOD(Activate));

void ProductTilePollfish::Awake() {
  DependencyInjector::InjectObject(*this);
  // Starts locked, so the label is not offered before the first UpdateTile.
  SetLockVisible(true);
}

void ProductTilePollfish::UpdateTile() {
  const Ptr<::Config>& config = settings ? settings->Config() : nullptr;
  const bool switchedOn = config && config->PollfishEnabled();
  GameObject()->SetActive(switchedOn);
  if (!switchedOn) return;
  // Locked until the provider answers; an answer after the tile is gone is dropped.
  SetLockVisible(true);
  Ref<ProductTilePollfish> self{this};
  platform::Installed<platform::Surveys>::Get().FindSurvey([self](bool ready) {
    if (ProductTilePollfish* tile = self.get()) tile->SetLockVisible(!ready);
  });
}

// Lock and label are always set to opposite states; a reference that is not set is skipped.
void ProductTilePollfish::SetLockVisible(bool visible) {
  if (SceneObject* lock = lockImage.get()) lock->SetActive(visible);
  if (SceneObject* text = label.get()) text->SetActive(!visible);
}
