// The comparisons of `expect` and `until`: a reading from the game against the text of the expected value.
//
//   ==  !=          by the reading's type: numbers numerically at the value's own precision, enums by
//                   member name or number, bools, strings exactly, vectors and colours per component,
//                   references by the object they name (`null` for none)
//   <  <=  >  >=    numbers (strings that both read as numbers compare as numbers, other strings by text)
//   ~=              numbers, vectors and colours within 0.001 per component
//   contains        a list holding an element equal to the value; otherwise the printed form holding
//                   the text
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/console/value_format.h"

namespace app::console {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Approx, Contains };

// The operator written as `text`; false for anything else.
bool ParseCompareOp(std::string_view text, CompareOp& op);

// Resolves an object form (for references) to the id of its object; false when it names nothing.
using ObjectLookup = std::function<bool(std::string_view text, tw::ObjectId& object)>;

// Sets `holds` to whether `actual OP expected` holds; false with `error` when the two cannot be compared
// (an ordering of vectors, a number that does not parse...).
bool Compare(const Reading& actual, CompareOp op, std::string_view expected, const ObjectLookup& lookup,
             bool& holds, std::string& error);

// The tolerance of ~=.
inline constexpr double kApproxTolerance = 0.001;

}  // namespace app::console
