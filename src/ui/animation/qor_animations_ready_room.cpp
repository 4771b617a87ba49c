/*
 * Plays the two scripted sequences of the ready room: attempt marks popping in, and opponent cards
 * falling away and fading back. A play request arrives at a class's DoPlay, which starts a routine
 * that waits and then drives scale animations or toolkit tweens; InvokeOnFinished reports the end
 * to the caller. The opponents' sequence moves its cards through their appear and fall components,
 * which act on the same object's position, so one has to be done before the other resets it.
 * Lookups are made once and kept by index, with empty entries for whatever was not found.
 */
#include "ui/animation/qor_animations_ready_room.h"

#include <cmath>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/toolkit/tk_widget.h"

// Data fills attemptPaths under the key "attempts", not the member of that name, which holds the
// resolved references.
REFLECT(QorAnimationUCReadyRoomAttempts, QorAnimationAbstract,
        reflect::Field<Self, &Self::attemptPaths>("attempts"), FIELD(delay), FIELD(attemptsCount),
        FIELD(previousAttemptsCount), METHOD(ResetAttempts));
REFLECT(QorAnimationUCReadyRoomOpponent, QorAnimationAbstract, FIELD(Delay));
REFLECT(QorAnimationUCReadyRoomOpponentAppear, QorAnimationUCReadyRoomOpponent,
        FIELD(OpponentCarWidget), FIELD(BlinkWidget), FIELD(AnimationCurveOpponentCar),
        FIELD(AnimationCurveBlink));
REFLECT(QorAnimationUCReadyRoomOpponentFall, QorAnimationUCReadyRoomOpponent,
        FIELD(OpponentCarWidget), FIELD(BlinkWidget));
REFLECT(QorAnimationUCReadyRoomOpponents, QorAnimationAbstract,
        reflect::Field<Self, &Self::opponentPaths>("opponents"));

namespace {
// A null object is accepted, so a card may lack its picture or its flash.
void SetAlpha(SceneObject* object, float alpha) {
  if (object) tk::SetAlphaOf(*object, alpha);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Attempts

void QorAnimationUCReadyRoomAttempts::FindMarks() {
  // Filled marks are kept and never searched again. A path that yields no mark still adds an empty
  // entry, because the index is the attempt's number.
  if (!attempts.empty() || attemptPaths.empty()) return;
  for (const std::string& path : attemptPaths) {
    SceneObject* o = GameObject()->Find(path);
    attempts.emplace_back(o ? o->GetComponent<QorAnimationScale>() : nullptr);
  }
}

void QorAnimationUCReadyRoomAttempts::ResetAttempts() {
  FindMarks();
  for (size_t i = 0; i < attempts.size(); ++i) {
    QorAnimationScale* mark = attempts[i].get();
    if (!mark) continue;
    // With 3 attempts before, marks 0 to 2 go to their start and mark 3 onward to their end. The
    // comparison is signed: a previous count of -1 shows every mark, whereas an unsigned one would
    // hide them all.
    if (static_cast<int32_t>(i) < previousAttemptsCount)
      mark->ResetToStart();
    else
      mark->ResetToEnd();
  }
}

void QorAnimationUCReadyRoomAttempts::CacheChildren() {
  FindMarks();
  Children.clear();
  // Going from 3 attempts to 1 collects marks 2 and 1; equal or increased counts collect nothing.
  // Indices without a mark are passed over, so a count larger than the row is harmless.
  for (int32_t i = previousAttemptsCount - 1; i >= attemptsCount; --i) {
    if (i < 0 || i >= static_cast<int32_t>(attempts.size())) continue;
    Children.emplace_back(attempts[static_cast<size_t>(i)].get());
  }
}

void QorAnimationUCReadyRoomAttempts::DoPlay(bool forward) {
  // Rebuilt on each play, so counts set just before Play take effect. With nothing to pop in, or
  // when played backward, the finish is raised at once.
  CacheChildren();
  if (!forward || Children.empty()) {
    InvokeOnFinished();
    return;
  }
  StartRoutine(PopIn());
}

Routine QorAnimationUCReadyRoomAttempts::PopIn() {
  if (std::abs(delay) > 0) co_await Seconds{std::abs(delay)};
  PlayChildren(true, Event<QorAnimationAbstract*>::Handler{
                         this, [this](QorAnimationAbstract*) { InvokeOnFinished(); }});
}

void QorAnimationUCReadyRoomAttempts::DoStop() {
  // Ends a PopIn that is still waiting, which would otherwise start the marks after the stop.
  StopAllRoutines();
  for (const auto& c : Children)
    if (QorAnimationAbstract* child = c.get()) child->Stop();
}

// ---------------------------------------------------------------------------------------------
// One opponent card

void QorAnimationUCReadyRoomOpponent::DoPlay(bool forward) {
  playingForward = forward;
  // Each play takes a new ticket, which makes any earlier wait stale.
  StartRoutine(Delayed(++ticket_));
}

Routine QorAnimationUCReadyRoomOpponent::Delayed(uint64_t ticket) {
  if (Delay > 0) co_await Seconds{Delay};
  // For example, a play takes ticket 1 and a stop raises the counter to 2; when the wait ends, 1
  // no longer matches and nothing moves.
  if (ticket == ticket_) DoPlayInternal();
}

void QorAnimationUCReadyRoomOpponent::DoStop() {
  ++ticket_;
}

void QorAnimationUCReadyRoomOpponentAppear::Awake() {
  // The home position is read once here, so the card must stand in its place when it awakes; both
  // resets return to it, also after a fall.
  pos = tk::LocalPositionOf(*GameObject());
}

void QorAnimationUCReadyRoomOpponentAppear::ResetToStart() {
  tk::SetLocalPositionOf(*GameObject(), pos);
  SetAlpha(OpponentCarWidget.get(), 0);
  SetAlpha(BlinkWidget.get(), 0);
}

void QorAnimationUCReadyRoomOpponentAppear::ResetToEnd() {
  tk::SetLocalPositionOf(*GameObject(), pos);
  SetAlpha(OpponentCarWidget.get(), 1);
  SetAlpha(BlinkWidget.get(), 0);
}

void QorAnimationUCReadyRoomOpponentAppear::DoPlayInternal() {
  if (!playingForward) {
    // The finish is raised before Stop, since Stop drops the pending finish handlers.
    InvokeOnFinished();
    Stop();
    return;
  }
  ResetToStart();
  if (SceneObject* car = OpponentCarWidget.get()) {
    tweenOpponent = TkTweenAlpha::Begin(car, FadeSeconds, 1);
    if (TkTweenAlpha* t = tweenOpponent.get()) {
      t->method = TkEase::curve;
      t->curve = AnimationCurveOpponentCar;
      // Handlers left on the tween from an earlier play are removed, so this play reports its end
      // once.
      t->finished.Clear();
      t->AddOnFinished(Event<>::Handler{this, [this] { InvokeOnFinished(); }}, true);
      // A tween that is already disabled here will not run to an end, so the finish is raised
      // directly.
      if (!t->Enabled()) InvokeOnFinished();
    }
  } else {
    InvokeOnFinished();
  }
  SetAlpha(BlinkWidget.get(), 0);
  // The flash has no finish handler: the car's fade alone decides when the play ends.
  if (SceneObject* blink = BlinkWidget.get()) {
    tweenBlink = TkTweenAlpha::Begin(blink, FadeSeconds, 1);
    if (TkTweenAlpha* t = tweenBlink.get()) {
      t->method = TkEase::curve;
      t->curve = AnimationCurveBlink;
    }
  }
}

void QorAnimationUCReadyRoomOpponentAppear::DoStop() {
  QorAnimationUCReadyRoomOpponent::DoStop();
  if (TkTweenAlpha* t = tweenOpponent.get()) t->SetEnabled(false);
  if (TkTweenAlpha* t = tweenBlink.get()) t->SetEnabled(false);
}

void QorAnimationUCReadyRoomOpponentFall::Awake() {
  startPos = tk::LocalPositionOf(*GameObject());
  // A card at home height 200 ends at -800.
  endPos = startPos + glm::vec3(0, -1000, 0);
}

void QorAnimationUCReadyRoomOpponentFall::ResetToStart() {
  tk::SetLocalPositionOf(*GameObject(), startPos);
  SetAlpha(OpponentCarWidget.get(), 1);
  SetAlpha(BlinkWidget.get(), 0);
}

void QorAnimationUCReadyRoomOpponentFall::ResetToEnd() {
  tk::SetLocalPositionOf(*GameObject(), endPos);
  SetAlpha(OpponentCarWidget.get(), 1);
  SetAlpha(BlinkWidget.get(), 0);
}

void QorAnimationUCReadyRoomOpponentFall::DoPlayInternal() {
  // The direction is not looked at: a backward play drops the card too.
  tween = TkTweenPosition::Begin(GameObject(), FallSeconds, endPos);
}

void QorAnimationUCReadyRoomOpponentFall::DoStop() {
  QorAnimationUCReadyRoomOpponent::DoStop();
  if (TkTweenPosition* t = tween.get()) t->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// The four cards

void QorAnimationUCReadyRoomOpponents::Build() {
  // The three animation lists are built once, parallel to the cards, so index i means the same
  // card in each. Cards added to the list later get no entries.
  if (built_) return;
  built_ = true;
  if (opponents.empty())
    for (const std::string& path : opponentPaths) opponents.emplace_back(GameObject()->Find(path));
  for (const auto& card : opponents) {
    SceneObject* o = card.get();
    appearAnimations.emplace_back(o ? o->GetComponent<QorAnimationUCReadyRoomOpponentAppear>()
                                    : nullptr);
    fallAnimations.emplace_back(o ? o->GetComponent<QorAnimationUCReadyRoomOpponentFall>()
                                  : nullptr);
    crossAnimations.emplace_back(o ? o->GetComponentInChildren<QorAnimationScale>() : nullptr);
  }
}

void QorAnimationUCReadyRoomOpponents::Start() {
  Build();
}

void QorAnimationUCReadyRoomOpponents::PlayReplace(std::vector<bool> replaceCards, bool cross,
                                                   Callback<> fallen) {
  // A replace list shorter than the cards leaves the remaining ones in place, as Replaced answers
  // false beyond its end.
  Build();
  replace = std::move(replaceCards);
  playCross = cross;
  onFall = std::move(fallen);
}

void QorAnimationUCReadyRoomOpponents::ResetToStart() {
  Build();
  // A set callback is what marks a replace as pending; the old opponents must then be visible at
  // home before they fall.
  if (onFall) {
    for (const auto& a : fallAnimations)
      if (a) a->ResetToStart();
  } else {
    for (const auto& a : appearAnimations)
      if (a) a->ResetToStart();
  }
}

void QorAnimationUCReadyRoomOpponents::ResetToEnd() {
  Build();
  for (const auto& a : appearAnimations)
    if (a) a->ResetToEnd();
}

void QorAnimationUCReadyRoomOpponents::DoPlay(bool forward) {
  Build();
  // An empty callback gives the plain sequence even if cards were marked for replacement, and so
  // does a backward play.
  if (forward && onFall)
    StartRoutine(Replace());
  else
    StartRoutine(Plain(forward));
}

Routine QorAnimationUCReadyRoomOpponents::Plain(bool forward) {
  for (const auto& a : appearAnimations)
    if (a) a->Play(forward);
  for (;;) {
    // Polls once a frame until no appear animation is playing. Empty entries count as done, so
    // without any cards the finish still comes after one frame's wait.
    co_await EndOfFrame{};
    bool playing = false;
    for (const auto& a : appearAnimations) playing = playing || (a && a->Playing());
    if (!playing) break;
  }
  InvokeOnFinished();
}

Routine QorAnimationUCReadyRoomOpponents::Replace() {
  // The sequence runs on fixed waits, not on finish events, as a fall never reports one. The
  // callback fires after 1.2 s, or 2.2 s with crosses, and the finish follows 0.7 s later.
  co_await Seconds{0.5};
  if (playCross) {
    for (size_t i = 0; i < crossAnimations.size(); ++i)
      if (Replaced(i) && crossAnimations[i]) crossAnimations[i]->Play(true);
    co_await Seconds{1.0};
  }
  for (size_t i = 0; i < fallAnimations.size(); ++i)
    if (Replaced(i) && fallAnimations[i]) fallAnimations[i]->Play(true);
  // Must cover the fall's 0.3 s plus its Delay, so up to 0.4 s of Delay fits; a longer one would
  // have the tween still moving the card when it is put back home.
  co_await Seconds{0.7};
  // The owner puts the new opponents on the cards while they are out of sight.
  if (onFall) onFall.Fire();
  // Resetting brings the fallen cards home with their cars hidden. It comes after the callback, so
  // the old opponent is not seen again, and before the plays, whose own Delay may postpone their
  // reset.
  for (size_t i = 0; i < appearAnimations.size(); ++i) {
    if (!Replaced(i)) continue;
    if (playCross && i < crossAnimations.size() && crossAnimations[i])
      crossAnimations[i]->ResetToStart();
    if (appearAnimations[i]) appearAnimations[i]->ResetToStart();
  }
  for (size_t i = 0; i < appearAnimations.size(); ++i)
    if (Replaced(i) && appearAnimations[i]) appearAnimations[i]->Play(true);
  // Leaves room for the 0.33 s fade and up to 0.37 s of Delay.
  co_await Seconds{0.7};
  // Every card is switched off and on, replaced or not, before the finish is raised.
  for (const auto& card : opponents) {
    if (SceneObject* o = card.get()) {
      o->SetActive(false);
      o->SetActive(true);
    }
  }
  InvokeOnFinished();
}

void QorAnimationUCReadyRoomOpponents::DoStop() {
  for (const auto& a : appearAnimations)
    if (a) a->Stop();
  for (const auto& a : fallAnimations)
    if (a) a->Stop();
}
