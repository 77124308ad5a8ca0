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
// Malformed text gives a null value and one log line; it never throws. The
// files are FileUtils' (readPropertyListMap, writePropertyList).

#include <string>

#include "engine/base/Value.h"

namespace engine {

// From text already in memory; `source` names it in log lines.
Value parsePropertyList(const std::string& text, const std::string& source = "property list");

// The XML text of a property list whose root is `root`.
std::string propertyListText(const Value& root);

}  // namespace engine
