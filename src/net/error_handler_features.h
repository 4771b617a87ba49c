// What the network's failures lead to in the features above it, which the error handler and
// the client cannot see: a ticker, the player's session dropped, the screens a takeover and a
// re-sync lead to, and the full sync that tells whether a request whose answer was lost was
// applied. An abstract service: the creation table names the features' answer, and a test puts
// its own in with DependencyInjector::ReplaceComponent. Main thread only.
#pragma once

#include <string>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class TypeInfo;

class ErrorHandlerFeatures : public Object {
  REFLECTED;

 public:
  // Shows a ticker message by its key.
  virtual void ShowTicker(const std::string& key) = 0;
  // Drops the active session; with `signOut`, also the social network's sign-in.
  virtual void InvalidateSession(bool signOut) = 0;
  // The screen shown in the garage after another device took the session over.
  virtual const TypeInfo* WelcomeScreen() const = 0;
  // The notice that the progress was re-synced waits until this screen is open.
  virtual const TypeInfo* LobbyScreen() const = 0;
  // Brings the player's state up to date with the server (the full sync), then calls back with
  // whether it succeeded; its network failures meet the network alert, whose try again sends
  // the sync again.
  virtual void SyncState(Callback<bool> synced) = 0;
};
