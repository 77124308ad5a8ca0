// Edit boxes fed by injected text, and the web view stand-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/WebView.h"

namespace engine::ui {
namespace {

// Edit boxes are tapped and fed text through the headless driver, and the delegate calls they make
// are checked as one ordered log. Each call is logged with the name of its box, so a test with two
// boxes can tell whose event came first. The web view fixture builds on the edit box one and puts
// a recording opener in place of the URL backend, so addresses handed to the browser can be read
// back. Load results arrive through callbacks, which is why those tests tick the driver before
// looking at their log.
class Recorder : public EditBoxDelegate {
 public:
  void editBoxEditingDidBegin(EditBox* box) override { calls.push_back(box->getName() + " began"); }
  void editBoxTextChanged(EditBox* box, const std::string& text) override {
    calls.push_back(box->getName() + " changed " + text);
  }
  void editBoxEditingDidEnd(EditBox* box) override { calls.push_back(box->getName() + " ended"); }
  void editBoxReturn(EditBox* box) override { calls.push_back(box->getName() + " return"); }
  std::vector<std::string> calls;
};

class UiEditBox : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    driver.runWithScene(scene);
    driver.tick();
  }
  // TextInput is reached through static calls, so its target outlives the fixture. Detaching here
  // keeps the next test from starting with a box of this one.
  void TearDown() override { TextInput::attach(nullptr); }

  // A 150 x 50 box centred at `at`, as the stage editor makes them.
  EditBox* make(const std::string& name, Vec2 at) {
    EditBox* box = EditBox::create(Size(150, 50), "images/green_edit.png");
    box->setName(name);
    box->setPosition(at);
    box->setInputMode(EditBox::InputMode::PHONE_NUMBER);
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    // Phone number mode and three characters are only the starting point; a test that needs other
    // limits sets them after make().
    box->setMaxLength(3);
    box->setFontColor(Color3B::BLACK);
    box->setPlaceholderFontColor(Color3B::BLACK);
    // The box gets the address of a fixture member, and one recorder serves all boxes of a test.
    box->setDelegate(&recorder);
    scene->addChild(box);
    return box;
  }

  HeadlessDriver driver;
  Scene* scene = nullptr;
  Recorder recorder;
};

// Reports come per change of the text, not per key: "1a2" gives one "changed 12", "34" gives one
// "changed 123" because the 4 no longer fits, and the backspace gives "changed 12" again. Return
// ends editing first and is reported after that.
TEST_F(UiEditBox, TypedTextKeepsToModeAndLength) {
  EditBox* box = make("warp", {300, 300});
  TextInput::injectText("9");  // nobody is editing yet
  EXPECT_EQ(box->getText(), "");
  driver.tap({300, 300});
  ASSERT_TRUE(box->isEditing());
  driver.typeText("1a2");
  driver.typeText("34");
  driver.pressBackspace();
  driver.typeText("x");  // refused: nothing changes, nothing reported
  driver.pressReturn();
  EXPECT_EQ(box->getText(), "12");
  EXPECT_FALSE(box->isEditing());
  const std::vector<std::string> expected = {"warp began",      "warp changed 12", "warp changed 123",
                                             "warp changed 12", "warp ended",      "warp return"};
  EXPECT_EQ(recorder.calls, expected);
  TextInput::injectText("5");
  EXPECT_EQ(box->getText(), "12") << "typing after editing ended goes nowhere";
}

TEST_F(UiEditBox, NumericModeAndProgramText) {
  EditBox* box = make("n", {300, 300});
  box->setInputMode(EditBox::InputMode::NUMERIC);
  box->setMaxLength(2);  // a blank warp row
  box->setText("7");
  EXPECT_TRUE(recorder.calls.empty()) << "setText reports nothing";
  // Starts editing without a tap.
  box->openKeyboard();
  // The mode drops "+", the 8 makes "78", and the 5 is over the limit of two.
  TextInput::injectText("+85");
  EXPECT_EQ(box->getText(), "78");
}

TEST_F(UiEditBox, PlaceholderShowsWhileEmpty) {
  EditBox* box = make("p", {300, 300});
  box->setPlaceHolder("0");
  // An assertion, since the next lines dereference the renderer.
  ASSERT_NE(box->getTextRenderer(), nullptr);
  EXPECT_EQ(box->getTextRenderer()->getString(), "0");
  box->setText("12");
  EXPECT_EQ(box->getTextRenderer()->getString(), "12");
}

TEST_F(UiEditBox, AnotherBoxTakesTheKeyboard) {
  EditBox* a = make("a", {200, 300});
  EditBox* b = make("b", {500, 300});
  driver.tap({200, 300});
  // One tap does both jobs: it ends "a" and then begins "b", in that order in the log.
  driver.tap({500, 300});
  EXPECT_FALSE(a->isEditing());
  EXPECT_TRUE(b->isEditing());
  TextInput::injectText("5");
  EXPECT_EQ(a->getText(), "");
  EXPECT_EQ(b->getText(), "5");
  const std::vector<std::string> expected = {"a began", "a ended", "b began", "b changed 5"};
  EXPECT_EQ(recorder.calls, expected);
}

TEST_F(UiEditBox, RemovingTheBoxWhileEditingEndsIt) {
  EditBox* box = make("gone", {300, 300});
  driver.tap({300, 300});
  box->removeFromParent();
  driver.tick();
  EXPECT_EQ(TextInput::current(), nullptr);
  TextInput::injectText("1");  // must not reach the removed box
  // back() on an empty vector is undefined, so the test must stop here if nothing was recorded.
  ASSERT_FALSE(recorder.calls.empty());
  EXPECT_EQ(recorder.calls.back(), "gone ended");
}

TEST_F(UiEditBox, TouchOutsideEndsEditingAndStillReachesItsTarget) {
  EditBox* box = make("e", {300, 300});
  int hits = 0;
  Widget* other = Widget::create();
  other->setTouchEnabled(true);
  other->setContentSize(Size(100, 100));
  other->setPosition(500, 800);
  other->addClickEventListener([&](Ref*) { ++hits; });
  scene->addChild(other);
  driver.tap({300, 300});
  ASSERT_TRUE(box->isEditing());
  // The box is 50 high around y = 300, so it reaches from 275 to 325 and 310 is still on it.
  driver.tap({300, 310});  // inside again: keeps editing
  EXPECT_TRUE(box->isEditing());
  driver.tap({500, 800});
  EXPECT_FALSE(box->isEditing());
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(recorder.calls.back(), "e ended");
}

TEST_F(UiEditBox, TapOutsideDoesNotStartEditing) {
  EditBox* box = make("o", {300, 300});
  // Two ways to miss: a whole tap above the box, then a touch that begins on it but lifts
  // elsewhere.
  driver.tap({300, 400});
  driver.touchDown({300, 300});
  driver.touchUp({500, 500});
  EXPECT_FALSE(box->isEditing());
}

// ---------------------------------------------------------------------------
// Web view

class UiWebView : public UiEditBox {
 protected:
  void SetUp() override {
    UiEditBox::SetUp();
    opener = std::make_shared<RecordingUrlOpener>();
    // The backend is global, so the one that was set before is kept for TearDown to put back.
    previous = UrlOpener::setBackend(opener);
    view = WebView::create();
    view->setContentSize(Size(500, 600));
    view->setPosition(354, 768);
    view->setOnDidFinishLoading(
        [this](WebView*, const std::string& url) { log.push_back("finished " + url); });
    view->setOnDidFailLoading([this](WebView*, const std::string& url) { log.push_back("failed " + url); });
    scene->addChild(view);
  }
  void TearDown() override {
    UrlOpener::setBackend(previous);
    UiEditBox::TearDown();
  }

  std::shared_ptr<RecordingUrlOpener> opener;
  std::shared_ptr<UrlOpenerBackend> previous;
  WebView* view = nullptr;
  std::vector<std::string> log;
};

TEST_F(UiWebView, LoadReportsOnTheNextTick) {
  view->loadURL("http://127.0.0.1:8080/kiyakuw/");
  // loadURL must not call back from inside itself; the result is due on the next tick.
  EXPECT_TRUE(log.empty());
  driver.tick();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "finished http://127.0.0.1:8080/kiyakuw/");
  ASSERT_NE(view->getAddressLabel(), nullptr);
  EXPECT_EQ(view->getAddressLabel()->getString(), "http://127.0.0.1:8080/kiyakuw/");

  // A file address takes the failure callback instead of the finished one.
  view->loadURL("file:///etc/passwd");
  driver.tick();
  EXPECT_EQ(log.back(), "failed file:///etc/passwd");
}

TEST_F(UiWebView, RefusedLoadChangesNothing) {
  // Returning false refuses the load, here for addresses containing "privacy".
  view->setOnShouldStartLoading(
      [](WebView*, const std::string& url) { return url.find("privacy") == std::string::npos; });
  view->loadURL("https://example.com/privacy/");
  driver.tick();
  // A refusal is neither a finish nor a failure, so neither callback may run.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(view->getURL(), "");
}

TEST_F(UiWebView, OpenButtonHandsTheAddressToTheBrowser) {
  view->loadURL("https://example.com/privacy/");
  driver.tick();
  ASSERT_NE(view->getOpenButton(), nullptr);
  driver.tap(driver.centreOf(view->getOpenButton()));
  ASSERT_EQ(opener->urls().size(), 1u);
  EXPECT_EQ(opener->urls()[0], "https://example.com/privacy/");
  // Anything but a web or store link is refused before the opener sees it.
  view->loadURL("javascript:alert(1)");
  driver.tick();
  EXPECT_FALSE(view->openInBrowser());
  // Still the one address from the tap above.
  EXPECT_EQ(opener->urls().size(), 1u);
}

}  // namespace
}  // namespace engine::ui
