// CustomAnalytics: the consent-gated front of the analytics service. Nothing is sent unless the player
// accepted the consent dialog ("ConsentValue" 2); level events are named by the game's own scheme; every
// failure is caught and logged so analytics never interrupts play. Diagnostic lines begin "Analytics: ".
//
// Level operations take the level's number from `level`, or, when `level` is a descriptive text (the
// level controller passes "User started playing Level Number " and the like), from `levelNo`. When
// neither is a number the event is not sent and the error line is written.
#pragma once

#include <string_view>

namespace game {

class CustomAnalytics {
public:
    // Cached "ConsentValue"; read again from the store while it is 1 or less.
    static inline int ConsentValue = 0;
    static int getConsentValue();

    static void logDesignEvent(std::string_view eventName);
    static void logLevelStarted(std::string_view level, std::string_view levelNo);
    static void logLevelFailed(std::string_view level, std::string_view levelNo);
    static void logLevelCompleted(std::string_view level, std::string_view levelNo);
    // The same with a leading world text, which prefixes the level part of the event ("world_level").
    static void logLevelStarted(std::string_view world, std::string_view level, std::string_view levelNo);
    static void logLevelFailed(std::string_view world, std::string_view level, std::string_view levelNo);
    static void logLevelCompleted(std::string_view world, std::string_view level, std::string_view levelNo);
    static void spent_virtual_currency(std::string_view currency, int amount);
    static void earn_virtual_currency(std::string_view currency, int amount);
    static void upgrade_item(std::string_view name, std::string_view details);
};

}  // namespace game
