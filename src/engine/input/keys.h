#pragma once

#include <cstdint>
#include <string_view>

// Key codes of the input layer. Keyboard keys are physical positions (a US layout names them),
// so bindings keep working under other layouts; typed characters come through text entry.
// Mouse buttons and joystick buttons share the same code space, so that one query answers for
// every kind of button.

// clang-format off
#define STREVO_KEYBOARD_KEYS(X) \
  X(A, "a") X(B, "b") X(C, "c") X(D, "d") X(E, "e") X(F, "f") X(G, "g") X(H, "h") X(I, "i") \
  X(J, "j") X(K, "k") X(L, "l") X(M, "m") X(N, "n") X(O, "o") X(P, "p") X(Q, "q") X(R, "r") \
  X(S, "s") X(T, "t") X(U, "u") X(V, "v") X(W, "w") X(X, "x") X(Y, "y") X(Z, "z") \
  X(Alpha1, "1") X(Alpha2, "2") X(Alpha3, "3") X(Alpha4, "4") X(Alpha5, "5") \
  X(Alpha6, "6") X(Alpha7, "7") X(Alpha8, "8") X(Alpha9, "9") X(Alpha0, "0") \
  X(Return, "return") X(Escape, "escape") X(Backspace, "backspace") X(Tab, "tab") \
  X(Space, "space") X(Minus, "-") X(Equals, "=") X(LeftBracket, "[") X(RightBracket, "]") \
  X(Backslash, "\\") X(Semicolon, ";") X(Quote, "'") X(BackQuote, "`") X(Comma, ",") \
  X(Period, ".") X(Slash, "/") X(CapsLock, "caps lock") \
  X(F1, "f1") X(F2, "f2") X(F3, "f3") X(F4, "f4") X(F5, "f5") X(F6, "f6") X(F7, "f7") \
  X(F8, "f8") X(F9, "f9") X(F10, "f10") X(F11, "f11") X(F12, "f12") \
  X(Print, "print screen") X(ScrollLock, "scroll lock") X(Pause, "pause") X(Insert, "insert") \
  X(Home, "home") X(PageUp, "page up") X(Delete, "delete") X(End, "end") \
  X(PageDown, "page down") X(RightArrow, "right") X(LeftArrow, "left") X(DownArrow, "down") \
  X(UpArrow, "up") X(NumLock, "num lock") X(KeypadDivide, "[/]") X(KeypadMultiply, "[*]") \
  X(KeypadMinus, "[-]") X(KeypadPlus, "[+]") X(KeypadEnter, "enter") X(Keypad1, "[1]") \
  X(Keypad2, "[2]") X(Keypad3, "[3]") X(Keypad4, "[4]") X(Keypad5, "[5]") X(Keypad6, "[6]") \
  X(Keypad7, "[7]") X(Keypad8, "[8]") X(Keypad9, "[9]") X(Keypad0, "[0]") \
  X(KeypadPeriod, "[.]") X(Menu, "menu") X(LeftControl, "left ctrl") \
  X(LeftShift, "left shift") X(LeftAlt, "left alt") X(LeftCommand, "left cmd") \
  X(RightControl, "right ctrl") X(RightShift, "right shift") X(RightAlt, "right alt") \
  X(RightCommand, "right cmd") X(AppBack, "back")
// clang-format on

enum class Key : uint16_t {
  None = 0,
#define STREVO_KEY_ENUM(name, text) name,
  STREVO_KEYBOARD_KEYS(STREVO_KEY_ENUM)
#undef STREVO_KEY_ENUM
      KeyboardEnd,
  Mouse0 = 323,  // left
  Mouse1 = 324,  // right
  Mouse2 = 325,  // middle
  JoystickButton0 = 330,
  JoystickButtonLast = JoystickButton0 + 19,
  Count
};

inline constexpr int kJoystickButtons = 20;

constexpr Key JoystickButton(int n) {
  return Key(int(Key::JoystickButton0) + n);
}

// The binding-file name of a key ("left shift", "joystick button 4", "mouse 0"); empty for None.
std::string_view KeyName(Key key);
// The key of a binding-file name; Key::None for an unknown name.
Key KeyFromName(std::string_view name);
