#include "os/os_events.h"

#include <SDL.h>

namespace {

// Virtual-key code of an SDL key, 0 when the game has no code for it.
int32_t VirtualKeyOf(SDL_Keycode k) {
  if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
  if (k >= '0' && k <= '9') return k;
  if (k >= SDLK_F1 && k <= SDLK_F12) return 0x70 + (k - SDLK_F1);
  switch (k) {
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_SPACE: return 0x20;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    default: return 0;
  }
}

}  // namespace

bool OsPollEvent(OsEvent* ev) {
  *ev = OsEvent{};
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        ev->type = OS_EVENT_CLOSE;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        ev->vk = VirtualKeyOf(e.key.keysym.sym);
        if (ev->vk == 0) continue;
        ev->type = e.type == SDL_KEYDOWN ? OS_EVENT_KEY_DOWN : OS_EVENT_KEY_UP;
        return true;
      case SDL_MOUSEMOTION:
        ev->type = OS_EVENT_MOUSE_MOVE;
        ev->x = e.motion.x;
        ev->y = e.motion.y;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        ev->type = e.type == SDL_MOUSEBUTTONDOWN ? OS_EVENT_BUTTON_DOWN : OS_EVENT_BUTTON_UP;
        ev->x = e.button.x;
        ev->y = e.button.y;
        ev->button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        return true;
      case SDL_MOUSEWHEEL:
        ev->type = OS_EVENT_WHEEL;
        ev->value = e.wheel.y * 120;
        return true;
      default:
        continue;
    }
  }
  return false;
}
