// The game's generated sounds as built-in assets, "Sounds/" + name ("Sounds/menuMusic"), so that scene
// data can name them. Each clip is rendered on its first use.
#include <string>

#include "engine/assets/assets.h"
#include "engine/runtime/runtime.h"
#include "world/sounds/game_sounds.h"

namespace game {

TW_BOOT_HOOK(GameSoundAssets) {
    for (std::string_view name : GameSoundNames())
        tw::Assets::Register<const tw::AudioClip>("Sounds/" + std::string(name),
                                                  [name] { return GameSound(name); });
}

}  // namespace game
