/*
 * Fills the panel's buttons from the player's emoji set and shows both racers' emojis in two path
 * views, which Init creates. A press runs from a button's Selected event to OnEmojiSelected, which
 * first tells the subscribers of PlayerSmile and then draws on the player's path. The opponent's
 * emojis come in through OnOpponentSmileUsed. Neither path shows anything until
 * SetRaceStarted(true), and OnDestroy lets go of the buttons and disposes of both views.
 */
#include "social/emojis/in_race_emojis.h"

#include <stdexcept>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "social/emojis/emoji_animation.h"
#include "wire/EmojiPackType.h"

namespace {

// Draws a racer's path above the other one.
void MoveToFront(EmojiOnPathView* view) {
  // Climbs from the emoji to its path and on to the parent of the paths; a missing link on the way
  // leaves the depths as they are.
  SceneObject* emoji = view ? view->EmojiObject() : nullptr;
  SceneObject* path = emoji ? emoji->Parent() : nullptr;
  SceneObject* paths = path ? path->Parent() : nullptr;
  if (!paths) return;
  int top = 0;
  for (int i = 0; i < paths->ChildCount(); ++i) {
    if (UiRect* r = paths->Child(i)->GetComponent<UiRect>()) top = std::max(top, r->depth);
  }
  // The highest depth counts this path's own, so a path already in front rises as well. With both
  // paths at 0, the player's emoji lifts its path to 1, and an opponent's emoji after it lifts the
  // other to 2.
  if (UiRect* r = path->GetComponent<UiRect>(); r && r->depth <= top) r->SetDepth(top + 1);
}

}  // namespace

REFLECT(InRaceEmoji, Component, FIELD(icon), FIELD(button), FIELD(smileType), METHOD(Select));
REFLECT(InRaceEmojis, Component, FIELD(singleEmojiShowTime), FIELD(animatedEmojiShowTimePerFrame),
        FIELD(emojisButton), FIELD(playerEmojiOnPathPrefab), FIELD(opponentEmojiOnPathPrefab));

void InRaceEmoji::Set(SmileType type, const std::string& picture) {
  smileType = type;
  icon->SetPicture(picture);
}

void InRaceEmojis::Init(std::optional<wire::EmojiPackType> pack, SceneObject* playerEmojiParent,
                        SceneObject* opponentEmojiParent) {
  // Settings handed over through SetPacksSettings before this call are kept; otherwise they are
  // loaded here.
  if (!packsSettings_) packsSettings_ = EmojiPacksSettings::Load();
  emojiPackType_ = pack;
  emojiSet_ = packsSettings_->GetEmojiSetOrFree(pack);
  if (emojis.empty()) {
    for (InRaceEmoji* button : GameObject()->GetComponentsInChildren<InRaceEmoji>(true)) {
      emojis.emplace_back(button);
    }
  }
  for (size_t i = 0; i < emojis.size(); ++i) {
    InRaceEmoji* button = emojis[i].get();
    if (!button) continue;
    // A button past the end of the set keeps the kind and picture it had, yet is still listened
    // to. With 6 buttons and 4 emojis, that holds for the last 2.
    if (i < emojiSet_->emojis.size()) {
      button->Set(emojiSet_->emojis[i].type, emojiSet_->emojis[i].icon);
    }
    button->Selected += {this, &InRaceEmojis::OnEmojiSelected};
  }
  playerView_ = EmojiOnPathFactory::CreateEmojiOnPath(playerEmojiOnPathPrefab, playerEmojiParent);
  opponentView_ =
      EmojiOnPathFactory::CreateEmojiOnPath(opponentEmojiOnPathPrefab, opponentEmojiParent);
  playerView_->Init(singleEmojiShowTime, animatedEmojiShowTimePerFrame);
  opponentView_->Init(singleEmojiShowTime, animatedEmojiShowTimePerFrame);
}

void InRaceEmojis::Enable() {
  GameObject()->SetActive(true);
}
void InRaceEmojis::Disable() {
  GameObject()->SetActive(false);
}

void InRaceEmojis::OnEmojiSelected(SmileType type) {
  if (!emojiSet_) return;
  const std::vector<std::string> frames = emojiSet_->GetEmojiFrames(type);
  // Fired ahead of the checks below, so subscribers hear of a press before the race starts too,
  // and of one whose frames are empty.
  PlayerSmile.Fire(emojiPackType_, type, frames);
  if (!raceStarted_ || frames.empty() || !playerView_) return;
  MoveToFront(playerView_.get());
  playerView_->ShowEmoji(type, frames);
}

void InRaceEmojis::OnOpponentSmileUsed(std::optional<wire::EmojiPackType> pack, SmileType type) {
  if (!InRaceEmojiKinds::IsSmile(type) || !raceStarted_ || !opponentView_) return;
  if (!packsSettings_) packsSettings_ = EmojiPacksSettings::Load();
  // A pack this game has no pictures for, or a kind its set lacks, shows nothing; the race
  // goes on.
  std::vector<std::string> frames;
  try {
    frames = packsSettings_->GetEmojiSet(pack)->GetEmojiFrames(type);
  } catch (const std::invalid_argument&) {
    return;
  }
  if (frames.empty()) return;
  // The opponent's path comes forward only when the view reports that it took the emoji; the
  // player's path is raised before showing, whatever the view answers.
  if (opponentView_->ShowEmoji(type, frames)) MoveToFront(opponentView_.get());
}

void InRaceEmojis::OnDestroy() {
  // A button may be gone before the panel, so each reference is checked before its subscription is
  // removed.
  for (const Ref<InRaceEmoji>& button : emojis) {
    if (InRaceEmoji* b = button.get()) b->Selected.RemoveOwner(this);
  }
  if (playerView_) playerView_->Dispose();
  if (opponentView_) opponentView_->Dispose();
}
