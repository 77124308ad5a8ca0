/*
 * Routes typed text to one current receiver, held in a pointer that does not own it, and reports
 * through a hook when that pointer goes between null and set. A receiver must detach before it is
 * destroyed.
 */
#include "engine/platform/TextInput.h"

namespace engine {

namespace {

TextInputReceiver* g_receiver = nullptr;
std::function<void(bool)>& hook() {
  static std::function<void(bool)> h;
  return h;
}

}  // namespace

void TextInput::attach(TextInputReceiver* receiver) {
  if (receiver == g_receiver) return;
  TextInputReceiver* previous = g_receiver;
  // Swapped before the notice, so a detach call made by the old receiver from its callback finds
  // it no longer current and does nothing.
  g_receiver = receiver;
  if (previous) previous->detachedFromTextInput();
  // A handover between two receivers leaves the hook silent.
  if (hook() && (previous == nullptr) != (receiver == nullptr)) hook()(receiver != nullptr);
}

void TextInput::detach(TextInputReceiver* receiver) {
  if (!receiver || receiver != g_receiver) return;
  g_receiver = nullptr;
  if (hook()) hook()(false);
}

TextInputReceiver* TextInput::current() { return g_receiver; }

void TextInput::injectText(std::string_view utf8) {
  if (g_receiver) g_receiver->insertText(utf8);
}

void TextInput::injectBackspace() {
  if (g_receiver) g_receiver->deleteBackward();
}

void TextInput::injectReturn() {
  if (g_receiver) g_receiver->returnPressed();
}

void TextInput::setActivationHook(std::function<void(bool)> hook_) { hook() = std::move(hook_); }

}  // namespace engine
