/*
 * Drains SDL's event queue and turns the events of interest into calls on WindowInput or, for
 * typing, on TextInput. Two flags carry over from one poll to the next: whether a mouse touch is
 * in progress and whether the window is minimised. Through them a mouse move or end is sent only
 * after a begin, and a return to the foreground only after a move to the background.
 */
#include "engine/platform/WindowEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>

#include "engine/platform/TextInput.h"

namespace engine {

namespace {

int fingerTouchId(SDL_FingerID finger) {
  // The unsigned cast keeps the remainder from going negative. Ids run from 1 to 100000, clear of
  // the mouse's 0: finger 7 becomes 8 and finger 100000 becomes 1.
  return 1 + static_cast<int>(static_cast<uint64_t>(finger) % 100000);
}

}  // namespace

void WindowEvents::followTextInput() {
  // Installing the hook does not call it, so text input, which SDL2 can start with switched on, is
  // turned off here first.
  SDL_StopTextInput();
  TextInput::setActivationHook([](bool active) { active ? SDL_StartTextInput() : SDL_StopTextInput(); });
}

void WindowEvents::stopFollowingTextInput() { TextInput::setActivationHook(nullptr); }

void WindowEvents::poll(SDL_Window* window, int width, int height, WindowInput& input) {
  if (!window) return;
  // Mouse positions are in window points; the drawable is in pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  // A window 800 points wide with a 1600 pixel drawable gives sx 2, so a click at x 100 lands at
  // 200. The max avoids dividing by zero.
  const float sx = static_cast<float>(width) / std::max(ww, 1);
  const float sy = static_cast<float>(height) / std::max(wh, 1);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        input.closeRequested();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; skipping those keeps a finger from being
        // reported twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = true;
          input.touchBegan(0, e.button.x * sx, e.button.y * sy);
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
          input.touchMoved(0, e.motion.x * sx, e.motion.y * sy);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && e.button.which != SDL_TOUCH_MOUSEID) {
          mouseDown_ = false;
          input.touchEnded(0, e.button.x * sx, e.button.y * sy);
        }
        break;
      case SDL_FINGERDOWN:
        // Finger positions arrive as fractions of the window, so they are multiplied by the pixel
        // size and need no sx or sy.
        input.touchBegan(fingerTouchId(e.tfinger.fingerId), e.tfinger.x * width, e.tfinger.y * height);
        break;
      case SDL_FINGERMOTION:
        input.touchMoved(fingerTouchId(e.tfinger.fingerId), e.tfinger.x * width, e.tfinger.y * height);
        break;
      case SDL_FINGERUP:
        input.touchEnded(fingerTouchId(e.tfinger.fingerId), e.tfinger.x * width, e.tfinger.y * height);
        break;
      case SDL_TEXTINPUT:
        TextInput::injectText(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool pressed = e.type == SDL_KEYDOWN;
        if (pressed && TextInput::current()) {
          const SDL_Keycode key = e.key.keysym.sym;
          if (key == SDLK_BACKSPACE) {
            TextInput::injectBackspace();  // repeats while held
            break;
          }
          if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (!e.key.repeat) TextInput::injectReturn();
            break;
          }
        }
        // Repeats are dropped, so holding the back key gives one press and one release.
        if (pressed && e.key.repeat) break;
        const SDL_Scancode code = e.key.keysym.scancode;
        if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) input.backKey(pressed);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            input.resized();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) {
              minimised_ = true;
              input.touchesCancelled();
              mouseDown_ = false;
              input.enteredBackground();
            }
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            // Restore and maximise also occur without a minimise before them, so the flag decides
            // whether there is a return to report.
            if (minimised_) {
              minimised_ = false;
              input.enteredForeground();
            }
            input.resized();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // After this cancel a late button-up is ignored, because mouseDown_ is already false.
            if (mouseDown_) {
              mouseDown_ = false;
              input.touchesCancelled();
            }
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
