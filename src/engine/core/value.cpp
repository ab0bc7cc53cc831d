#include "engine/core/value.h"

#include <cmath>

namespace tw {

bool ValueToDouble(const Value& v, double& out) {
    if (auto p = std::get_if<double>(&v)) return out = *p, true;
    if (auto p = std::get_if<std::int64_t>(&v)) return out = double(*p), true;
    if (auto p = std::get_if<bool>(&v)) return out = *p ? 1.0 : 0.0, true;
    return false;
}

bool ValueToInt(const Value& v, std::int64_t& out) {
    if (auto p = std::get_if<std::int64_t>(&v)) return out = *p, true;
    if (auto p = std::get_if<double>(&v)) {
        // Beyond the int64 range (and NaN) a conversion is undefined; such a number is no whole number.
        if (!(*p >= -9.2e18 && *p <= 9.2e18)) return false;
        return out = std::int64_t(std::trunc(*p)), true;
    }
    if (auto p = std::get_if<bool>(&v)) return out = *p ? 1 : 0, true;
    return false;
}

}  // namespace tw
