#pragma once
// Screen capture for game code:
//
//   engine::utils::captureScreen([](bool ok, const std::string& path) { ... }, fullPath);
//
// The next frame the director draws is written to `filename` as PNG (a
// relative name goes into the writable folder); then, on the engine thread
// and after that frame, the callback receives whether it worked and the path
// written. Without a renderer able to capture (the null renderer) the callback
// still comes, reporting failure.

#include <functional>
#include <string>

namespace engine::utils {

void captureScreen(std::function<void(bool succeeded, const std::string& path)> afterCaptured,
                   const std::string& filename);

}  // namespace engine::utils
