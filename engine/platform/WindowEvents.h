#pragma once
// The desktop window's input: SDL's event queue turned into what a view and
// the application hear. The left mouse button and each touch-screen finger
// are touches (in drawable pixels, y down; the mouse is touch 0, fingers
// count from 1); Escape and the browser-back key are the back key;
// minimising sends the application to the background and restoring brings
// it back. Typed text, backspace and return go to TextInput while someone
// edits; SDL's text input (and the composition window) is on only then.
//
// Engine thread only.

struct SDL_Window;

namespace engine {

class WindowInput {
 public:
  virtual ~WindowInput() = default;
  virtual void touchBegan(int id, float x, float y) = 0;
  virtual void touchMoved(int id, float x, float y) = 0;
  virtual void touchEnded(int id, float x, float y) = 0;
  virtual void touchesCancelled() = 0;
  virtual void backKey(bool pressed) = 0;
  virtual void enteredBackground() = 0;
  virtual void enteredForeground() = 0;
  // The drawable may have a new size.
  virtual void resized() = 0;
  virtual void closeRequested() = 0;
};

class WindowEvents {
 public:
  // Turns SDL's text input on and off with TextInput's receivers, from now
  // until the window closes.
  static void followTextInput();
  static void stopFollowingTextInput();

  // Drains the event queue of `window`, whose drawable is `width` x `height`
  // pixels, into `input`.
  void poll(SDL_Window* window, int width, int height, WindowInput& input);

 private:
  bool minimised_ = false;
  bool mouseDown_ = false;
};

}  // namespace engine
