// ModeText: on a text label whose words differ between the modes (a dialog that speaks of passengers on
// a passenger level and of freight on a cargo level). Before the first frame it shows `cargoText` when
// the selected level is a cargo level (above 10), `passengerText` otherwise; an empty text leaves the
// label as the scene wrote it.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class ModeText : public tw::Component {
public:
    std::string passengerText;
    std::string cargoText;

    void Start() override;
};

}  // namespace game
