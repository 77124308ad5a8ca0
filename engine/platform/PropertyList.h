#pragma once
// XML property lists: read into Values, write Values back.
//
// Element to Value: <dict> MAP, <array> VECTOR, <string> STRING,
// <integer> INTEGER (a number beyond int's range becomes DOUBLE),
// <real> DOUBLE, <true/> <false/> BOOLEAN, <date> STRING (the text as it
// stands), <data> STRING holding the decoded bytes.
// Writing: MAP <dict> (keys sorted), VECTOR <array>, STRING <string>,
// INTEGER <integer>, FLOAT and DOUBLE <real>, BOOLEAN <true/>/<false/>;
// null values are left out.
//
// A missing, malformed or wrongly shaped file gives an empty result and one
// log line; it never throws.

#include <string>

#include "engine/base/Value.h"

namespace engine {

// `path` is a full path (FileUtils::getValueMapFromFile resolves names).
ValueMap readPropertyListMap(const std::string& path);
ValueVector readPropertyListVector(const std::string& path);

// From text already in memory; `source` names it in log lines.
Value parsePropertyList(const std::string& text, const std::string& source = "property list");

// The XML text of a property list whose root is `root`.
std::string propertyListText(const Value& root);

// Atomic write through FileUtils. False plus a log line on failure.
bool writePropertyList(const Value& root, const std::string& fullPath);

}  // namespace engine
