#pragma once
// WebView stand-in: the desktop has no embedded browser, so the view shows
// the page's address and a button that opens it in the player's browser
// through the engine's URL opener (which refuses anything but http, https
// and store links, and never goes through a shell).
//
// loadURL(url):
//   1. the should-start callback (when set) may refuse the load;
//   2. on the next tick: a web address (http or https) reports finished,
//      anything else reports failed. Nothing is fetched.
// The open button is a title-only Button child; the view's size lays it
// out under the address. Closing the view is the caller's business (it
// works whatever the page does: nothing here holds the touch).

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class Button;

class WebView : public Widget {
 public:
  using ShouldStartLoading = std::function<bool(WebView* sender, const std::string& url)>;
  using LoadCallback = std::function<void(WebView* sender, const std::string& url)>;

  ENGINE_CREATE_FUNC(WebView)
  bool init() override;

  void loadURL(const std::string& url);
  void reload();
  void stopLoading();
  const std::string& getURL() const { return url_; }
  bool canGoBack() const { return false; }
  bool canGoForward() const { return false; }

  void setOnShouldStartLoading(ShouldStartLoading callback) { shouldStart_ = std::move(callback); }
  void setOnDidFinishLoading(LoadCallback callback) { didFinish_ = std::move(callback); }
  void setOnDidFailLoading(LoadCallback callback) { didFail_ = std::move(callback); }

  // Hands the current address to the URL opener; false when it refused.
  bool openInBrowser();

  Label* getAddressLabel() const { return address_; }
  Button* getOpenButton() const { return open_; }

  void setContentSize(const Size& size) override;

 private:
  void layout();

  std::string url_;
  ShouldStartLoading shouldStart_;
  LoadCallback didFinish_;
  LoadCallback didFail_;
  Label* address_ = nullptr;  // internal children
  Button* open_ = nullptr;
};

}  // namespace engine::ui
