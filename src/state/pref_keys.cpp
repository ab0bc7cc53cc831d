// The one rule for stored values of the wrong kind or out of range (pref_keys.h).
#include "state/pref_keys.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>

#include "engine/core/log.h"

namespace game {
namespace {

// Each odd value is told once per run: a key read every frame must not fill the log.
void TellOnce(std::string_view key, const std::string& stored, const std::string& readAs) {
    static std::set<std::string, std::less<>> told;
    // The zero byte keeps key and value apart, so two different pairs cannot join into the same
    // id. Since the value is part of the id, a key that later holds another odd value is told
    // again.
    std::string id = std::string(key) + '\0' + stored;
    if (!told.insert(std::move(id)).second) return;
    tw::Log::Warning("Stored \"" + std::string(key) + "\" holds " + stored + ": read as " + readAs);
}

std::string Describe(const tw::PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return "the int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        std::ostringstream out;
        // A stream writes 0.5 where to_string would write 0.500000.
        out << *f;
        return "the float " + out.str();
    }
    const std::string& s = std::get<std::string>(v);
    // Long strings are cut to 40 characters to keep the log line short.
    return "the string \"" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "\"";
}

std::string Trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The whole trimmed text must be a number: " +12 " gives 12, while "12abc" fails because parsing
// stops before the end. The plus sign is stepped over because from_chars does not accept one. On
// failure `out` may still have been written, so callers must go by the result.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const std::string t = Trimmed(text);
    const char* begin = t.data() + (t.starts_with('+') ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), out);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// The stored value as a whole number, when it is one (floats truncated toward zero).
bool AsWholeNumber(const tw::PrefValue& v, std::int64_t& out) {
    if (const int* i = std::get_if<int>(&v)) return out = *i, true;
    if (const float* f = std::get_if<float>(&v)) {
        if (!std::isfinite(*f)) return false;
        const double t = std::trunc(double(*f));
        // Held to 4e18 either way before the cast, since converting a double outside the int64
        // range is undefined. Such values still lie far beyond int, so ReadIntPref brings them to
        // an end of the range.
        out = t > 4e18 ? std::int64_t(4e18) : t < -4e18 ? std::int64_t(-4e18) : std::int64_t(t);
        return true;
    }
    double d = 0;
    const std::string& s = std::get<std::string>(v);
    // Plain integers are tried first; text such as "12.7" then parses as a double and goes through
    // the float branch, giving 12.
    if (ParseWhole(s, out)) return true;
    if (!ParseWhole(s, d) || !std::isfinite(d)) return false;
    return AsWholeNumber(tw::PrefValue{float(d)}, out);
}

}  // namespace

int SaturatingAdd(int a, int b, int min, int max) {
    // Summed in 64 bits, where two ints cannot overflow: 2000000000 twice makes 4000000000, which
    // returns `max`.
    const std::int64_t sum = std::int64_t(a) + b;
    return sum < min ? min : sum > max ? max : int(sum);
}

int ReadIntPref(std::string_view key, int def, int min, int max) {
    const std::optional<tw::PrefValue> v = tw::Prefs().GetValue(key);
    // The default is returned as given, not held to the range: a read with default 0 answers 0
    // even where `min` is 1.
    if (!v) return def;
    std::int64_t whole = 0;
    if (!AsWholeNumber(*v, whole)) {
        TellOnce(key, Describe(*v), "the default " + std::to_string(def));
        return def;
    }
    const int sound = whole < min ? min : whole > max ? max : int(whole);
    // Only an int already in range passes silently. A float 3.0 is logged although it reads as 3,
    // and an int 25 in the range 1..20 is logged and reads as 20.
    if (!std::holds_alternative<int>(*v) || sound != whole) {
        // An open end is left blank, so a key with only a minimum of 0 shows "(range 0..)".
        const std::string range = " (range " + (min == INT_MIN ? std::string() : std::to_string(min)) + ".." +
                                  (max == INT_MAX ? std::string() : std::to_string(max)) + ")";
        TellOnce(key, Describe(*v) + range, std::to_string(sound));
    }
    return sound;
}

float ReadFloatPref(std::string_view key, float def) {
    const std::optional<tw::PrefValue> v = tw::Prefs().GetValue(key);
    if (!v) return def;
    if (const float* f = std::get_if<float>(&*v); f && std::isfinite(*f)) return *f;
    // A NaN, an infinity or a string that is no number matches neither branch below and keeps the
    // default.
    float out = def;
    double d = 0;
    if (const int* i = std::get_if<int>(&*v))
        out = float(*i);
    else if (const std::string* s = std::get_if<std::string>(&*v); s && ParseWhole(*s, d) && std::isfinite(d))
        out = float(d);
    std::ostringstream text;
    text << out;
    TellOnce(key, Describe(*v), out == def ? "the default " + text.str() : text.str());
    return out;
}

std::string ReadStringPref(std::string_view key, std::string_view def) {
    const std::optional<tw::PrefValue> v = tw::Prefs().GetValue(key);
    if (!v) return std::string(def);
    if (const std::string* s = std::get_if<std::string>(&*v)) return *s;
    std::string out;
    if (const int* i = std::get_if<int>(&*v)) {
        out = std::to_string(*i);
    } else {
        std::ostringstream text;
        // Only a float is left here, as strings and ints were handled above.
        text << std::get<float>(*v);
        out = text.str();
    }
    TellOnce(key, Describe(*v), "\"" + out + "\"");
    return out;
}

}  // namespace game
