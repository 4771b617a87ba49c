/*
 * Passes text to and from SDL's clipboard, once Available has found SDL's video subsystem
 * initialised.
 */
#include "platform/clipboard.h"

#include <SDL2/SDL.h>

namespace platform {

namespace {

bool Available(std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (error) *error = "no window system";
  return false;
}

}  // namespace

bool SetClipboardText(const std::string& text, std::string* error) {
  if (!Available(error)) return false;
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  if (error) *error = SDL_GetError();
  return false;
}

std::optional<std::string> ClipboardText() {
  if (!Available(nullptr)) return std::nullopt;
  // Holding no text is a normal answer, kept apart from nullopt.
  if (SDL_HasClipboardText() != SDL_TRUE) return std::string();
  char* text = SDL_GetClipboardText();
  if (!text) return std::nullopt;
  std::string out(text);
  // SDL allocated the text, so SDL_free releases it, after the copy is made.
  SDL_free(text);
  return out;
}

}  // namespace platform
