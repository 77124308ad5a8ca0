/*
 * Shows an address with a button that opens it elsewhere, and reports the outcome of a load
 * without performing one. loadURL stores the address and schedules a single report under one key;
 * the callbacks run from that scheduled call, not from loadURL itself.
 */
#include "engine/ui/WebView.h"

#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {

constexpr const char* kLoadKey = "webview_load";

bool isWebAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

bool WebView::init() {
  if (!Widget::init()) return false;
  address_ = Label::createWithSystemFont("", "", 22);
  if (address_) {
    address_->setTextColor(Color4B(60, 60, 60, 255));
    Node::addChild(address_, -1);
  }
  open_ = Button::create();
  if (open_) {
    open_->setTitleFontSize(26);
    open_->setTitleColor(Color3B(30, 90, 200));
    open_->setTitleText("Open in browser");
    open_->addClickEventListener([this](Ref*) { openInBrowser(); });
    Node::addChild(open_, -1);
  }
  layout();
  return true;
}

void WebView::setContentSize(const Size& size) {
  Widget::setContentSize(size);
  layout();
}

void WebView::layout() {
  const Size& size = getContentSize();
  // Either child may be null, if it could not be created or init has not reached it yet.
  if (address_) {
    address_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    address_->setPosition(Vec2(size.width / 2, size.height / 2 + 30));
  }
  if (open_) open_->setPosition(Vec2(size.width / 2, size.height / 2 - 30));
}

void WebView::loadURL(const std::string& url) {
  // A refusal leaves the stored address, the label and a report still pending from an earlier load
  // as they were.
  if (shouldStart_ && !shouldStart_(this, url)) return;
  url_ = url;
  if (address_) address_->setString(url);
  // Drops the report of an earlier load, so two loads in a row give one report, for the later
  // address.
  unschedule(kLoadKey);
  scheduleOnce(
      [this](float) {
        RefPtr<WebView> keepAlive(this);
        // A copy, because a callback may call loadURL and change url_ while still using its
        // argument.
        std::string url = url_;
        if (isWebAddress(url)) {
          if (didFinish_) didFinish_(this, url);
        } else {
          log("web view: \"%s\" is not a web address", url.c_str());
          if (didFail_) didFail_(this, url);
        }
      },
      0, kLoadKey);
}

void WebView::reload() {
  // Passes through the should-start callback again, which may refuse this time.
  if (!url_.empty()) loadURL(url_);
}

void WebView::stopLoading() { unschedule(kLoadKey); }

bool WebView::openInBrowser() {
  if (url_.empty()) return false;
  return UrlOpener::openUrl(url_);
}

}  // namespace engine::ui
