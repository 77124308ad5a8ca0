#include "engine/base/Json.h"

#include <exception>

namespace engine {

std::string parseJson(std::string_view text, picojson::value& out) {
  std::string error;
  try {
    picojson::parse(out, text.begin(), text.end(), &error);
  } catch (const std::exception&) {
    // picojson refuses to hold infinities and throws from inside the parse.
    error = "a number is beyond the range of a double";
  }
  if (!error.empty()) out = picojson::value();
  return error;
}

}  // namespace engine
