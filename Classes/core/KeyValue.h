#pragma once
// One row of the save database or of a level database.

#include <string>

struct keyValue {
  std::string key;
  std::string value;

  friend bool operator==(const keyValue&, const keyValue&) = default;
};
