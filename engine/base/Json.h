#pragma once
// JSON text to picojson values, never throwing. picojson throws for a number
// beyond a double's range ("1e400") instead of reporting a parse error; JSON
// from outside (server replies, asset files) goes through here so that such a
// text is refused like any other malformed one.

#include <picojson.h>

#include <string>
#include <string_view>

namespace engine {

// Parses the JSON value at the start of `text` into `out`. Returns "" when it
// reads, else why not; `out` is then null.
std::string parseJson(std::string_view text, picojson::value& out);

}  // namespace engine
