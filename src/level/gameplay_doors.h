// The level controller's doors: the ticket-office cut scene, the boarding at the opening station (the
// people walk to the doors, the doors open, they step in, the button comes back), closing the doors, the
// boarding panel that counts the people aboard, and the intermediate stop's slot in the stop handler.
#pragma once

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

namespace game {
class Gameplay_Script_Handler;
}

namespace game::gameplay {

class Doors {
public:
    // The ticket office, shown for 2 s.
    tw::Coroutine TicketOffice(Gameplay_Script_Handler& g);
    // The door button: opens the doors and starts the boarding, or closes them when they are open.
    void Toggle(Gameplay_Script_Handler& g);
    // A second after the call: doors shut, people gone, driving buttons back, countdown running.
    tw::Coroutine CloseSoon(Gameplay_Script_Handler& g);
    void Skip(Gameplay_Script_Handler& g);
    // The level's first intermediate stop fills its slot of PickUp_SecondStage, unless the scene did.
    void WireStopSlot(Gameplay_Script_Handler& g);
    void AnnounceStation(Gameplay_Script_Handler& g);
    // The people of `group` are boarding (nullptr: nobody is): the display shows how many are aboard.
    void TrackBoarding(tw::GameObject* group);
    // Every frame: the boarding panel.
    void Update(Gameplay_Script_Handler& g);

    bool open() const { return open_; }

private:
    // The people walk to the doors; `seconds` later the doors open, as long again the button returns.
    tw::Coroutine Board(Gameplay_Script_Handler& g, float seconds);

    bool open_ = false;
    tw::Ref<tw::GameObject> boarding_;
};

}  // namespace game::gameplay
