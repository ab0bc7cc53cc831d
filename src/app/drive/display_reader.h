// What the driver bot sees: the gameplay scene's driving display and dialogs, read the way a player reads
// them, from the texts and the shown or hidden buttons and prompts under "/Canvas" (the names the scene
// gives them). Nothing here looks at the train or the level controller.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace tw {
class World;
}

namespace app::drive {

// The next-stop label: "NEXT STOP 350 m" (an intermediate stop), "STATION 120 m" (the final station).
struct NextStopLabel {
    enum class Kind { None, Stop, Station };
    Kind kind = Kind::None;
    int metres = 0;
};

struct Display {
    bool driving = false;     // the throttle and the brake are shown
    bool leverShown = false;  // the junction lever and the horn are shown
    int speed = 0;            // the speed readout
    int limit = 30;           // the limit sign
    int mileage = 0;          // the mileage readout
    int timeLeft = -1;        // seconds on the countdown, -1 when it cannot be read
    int score = 0;
    NextStopLabel next;
    bool objective = false;  // the objective dialog with its OK button
    bool openDoor = false;   // the door button of the opening station
    bool otherDoor = false;  // the door button of an intermediate stop
    bool turnPrompt = false, brakePrompt = false;
    bool hornPrompt = false;  // the horn button pulses
    bool complete = false;    // the level-complete dialog (or the rating prompt that stands in for it)
    bool failed = false;
    std::string failReason;
};

// The object at `path` ("/Canvas/Dialogs/LevelFailed"), shown or hidden; nullptr when there is none.
tw::GameObject* FindInScene(tw::World& world, std::string_view path);

// Parses the next-stop label; Kind::None for anything else (an empty label).
NextStopLabel ParseNextStop(const std::string& text);
// Parses the countdown: "02:59" or plain seconds "180"; -1 for anything else.
int ParseCountdown(const std::string& text);

class DisplayReader {
public:
    // Finds the display's objects in the loaded scene; false with `error` naming the first one missing.
    bool Bind(tw::World& world, std::string& error);
    Display Read() const;

private:
    struct Label {
        tw::Ref<tw::GameObject> object;
        tw::Ref<tw::Text> text;
    };
    bool Find(tw::World& world, const char* path, tw::Ref<tw::GameObject>& out, std::string& error);
    bool FindLabel(tw::World& world, const char* path, Label& out, std::string& error);
    static std::string TextOf(const Label& l);

    tw::Ref<tw::GameObject> throttle_, lever_, horn_, objective_, openDoor_, otherDoor_, turnPrompt_,
        brakePrompt_, complete_, rateUs_, failed_;
    Label speed_, limit_, mileage_, timer_, score_, nextStop_, failReason_;
};

}  // namespace app::drive
