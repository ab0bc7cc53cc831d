// Canonical printing and parsing of values, as the console shows and reads them.
//
// Printing: ints in decimal; floats in the shortest form that reads back exactly at their own precision
// (a float field 0.3 prints "0.3", not its double expansion); bools `true`/`false`; enumerations by
// member name (the number when it has none); strings raw; vectors `(x, y, z)`, colours `(r, g, b, a)`,
// quaternions `(x, y, z, w)`; object and component references as the path of their object in the
// `/A/B[i]` form that names it uniquely; an empty reference or value `null`; lists `[a, b]`; structs
// `{field: value, ...}`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace tw {
class GameObject;
}

namespace app::console {

// A value read from the running game, with the description that says how to print and compare it.
struct Reading {
    tw::Value value;
    const tw::TypeDesc* type = nullptr;  // nullptr: judged by the value's alternative
    const void* address = nullptr;  // the field itself, when read from one (lists and structs print from it)
};

// Shortest round-trip decimal form ("0.1", "1e-05", "nan", "inf"); negative zero prints as "0".
std::string FormatFloat(float v);
std::string FormatDouble(double v);

// True when the description stores single-precision floats (float fields, glm vectors).
bool IsSinglePrecision(const tw::TypeDesc* type);

// The canonical text of a reading.
std::string Format(const Reading& r);
// The canonical text of a value of this description (nullptr: by the value's alternative).
std::string FormatValue(const tw::Value& v, const tw::TypeDesc* type);

// The path that names this object uniquely: "/Root/Child[1]/Leaf", with "[i]" (0-based among siblings
// of the same name) on every step whose name some sibling shares. Templates print their own tree's path.
std::string ObjectPath(const tw::GameObject& object);

// `text` in double quotes, as the console's messages name what they could not use.
std::string Quoted(std::string_view text);

// ---- parsing of typed text (strict: the whole text must be used)
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<std::int64_t> ParseInt(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);
// "(1, 2, 3)", "1,2,3" or "1 2 3": exactly `count` numbers, parsed as floats.
std::optional<std::vector<float>> ParseVector(std::string_view text, std::size_t count);
// A member name or its number, within the enumeration's range when it names its members.
std::optional<std::int64_t> ParseEnum(std::string_view text, const tw::TypeDesc& type);

// Number of components of a vector kind (Vec2..Vec4, Quat), else 0.
std::size_t VectorSize(tw::Kind kind);

}  // namespace app::console
