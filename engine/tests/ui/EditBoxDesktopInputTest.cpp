// An edit box fed by the desktop window's own events: a mouse click on the
// box starts editing and turns SDL's text input on, typed text, backspace
// and return arrive through SDL's event queue, and text input goes off
// again when editing ends. SDL's dummy video driver stands in for a display.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/TextInput.h"
#include "engine/platform/WindowEvents.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/EditBox.h"

namespace engine::ui {
namespace {

// The window's input as the desktop view forwards it, into the driver's view.
class ViewInput final : public WindowInput {
 public:
  explicit ViewInput(GLView* view) : view_(view) {}
  void touchBegan(int id, float x, float y) override { view_->handleTouchBegin(id, x, y); }
  void touchMoved(int id, float x, float y) override { view_->handleTouchMove(id, x, y); }
  void touchEnded(int id, float x, float y) override { view_->handleTouchEnd(id, x, y); }
  void touchesCancelled() override { view_->cancelAllTouches(); }
  void backKey(bool) override {}
  void enteredBackground() override {}
  void enteredForeground() override {}
  void resized() override {}
  void closeRequested() override {}

 private:
  GLView* view_;
};

class EditBoxDesktopInput : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const Size frame = driver.view()->getFrameSize();
    window =
        SDL_CreateWindow("edit box", 0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height), 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    WindowEvents::followTextInput();
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.tick();
  }
  void TearDown() override {
    TextInput::attach(nullptr);
    WindowEvents::stopFollowingTextInput();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The centre of a node in window points (y down).
  SDL_Point windowPoint(const Node* node) const {
    const Vec2 at = driver.centreOf(node);
    const Size frame = driver.view()->getFrameSize();
    const float sx = frame.width / driver.view()->getDesignResolutionSize().width;
    const float sy = frame.height / driver.view()->getDesignResolutionSize().height;
    return {static_cast<int>(at.x * sx), static_cast<int>(frame.height - at.y * sy)};
  }

  void click(SDL_Point at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = 0;
      e.button.x = at.x;
      e.button.y = at.y;
      SDL_PushEvent(&e);
    }
    pump();
  }

  void type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
    pump();
  }

  void key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
    pump();
  }

  void pump() {
    ViewInput input(driver.view());
    const Size frame = driver.view()->getFrameSize();
    events.poll(window, static_cast<int>(frame.width), static_cast<int>(frame.height), input);
    driver.tick();
  }

  HeadlessDriver driver;
  SDL_Window* window = nullptr;
  WindowEvents events;
  Scene* scene = nullptr;
};

TEST_F(EditBoxDesktopInput, AClickedBoxTakesTypedTextFromTheWindow) {
  EditBox* box = EditBox::create(Size(150, 50), "");
  box->setPosition(Vec2(354, 900));
  box->setInputMode(EditBox::InputMode::PHONE_NUMBER);
  box->setMaxLength(3);
  box->setText("20");
  scene->addChild(box);
  driver.tick();

  type("9");
  EXPECT_EQ(box->getText(), "20") << "nothing is typed before a box is chosen";
  EXPECT_FALSE(SDL_IsTextInputActive());

  click(windowPoint(box));
  ASSERT_TRUE(box->isEditing());
  EXPECT_TRUE(SDL_IsTextInputActive()) << "the click turned text input on";

  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE);
  type("4");
  type("2x");  // the phone keypad has no letters
  type("77");  // three characters at most
  EXPECT_EQ(box->getText(), "427");
  key(SDLK_BACKSPACE);
  EXPECT_EQ(box->getText(), "42");
  key(SDLK_RETURN);
  EXPECT_FALSE(box->isEditing());
  EXPECT_FALSE(SDL_IsTextInputActive()) << "off again once editing ends";
  type("5");
  EXPECT_EQ(box->getText(), "42");

  // A click elsewhere ends editing as well.
  click(windowPoint(box));
  ASSERT_TRUE(box->isEditing());
  click({10, 10});
  EXPECT_FALSE(box->isEditing());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace engine::ui
