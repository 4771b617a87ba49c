#pragma once

// A screen's class, named where only the screen's name is declared: for code that opens, finds
// or waits for a screen by its class and reaches into nothing else of it.
//
//   class LobbyScreen;
//   uiManager->Open(ScreenType<LobbyScreen>());
//
// The body is in screen_controller.h, so a source that sees the screen base needs the named
// screen's own header too. A screen that others name this way instantiates it in its source:
//
//   template const TypeInfo& ScreenType<LobbyScreen>();

class TypeInfo;

template <class T>
const TypeInfo& ScreenType();
