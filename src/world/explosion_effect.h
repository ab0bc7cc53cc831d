// The crash explosion: a white flash, a fireball of glowing puffs that swell and cool from yellow to red,
// dark smoke that rises and spreads, debris thrown out under gravity, an orange light that flares and
// dies, and the explosion sound. Every particle is a generated mesh (sphere or box) animated here.
//
// The template "Effects/Explosion" carries this component with its AudioSource and point Light; the
// particles are made when the copy starts, from a fixed seed, so every run shows the same blast.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ExplosionEffect : public tw::Component {
public:
    // Overall size: 1 suits a locomotive.
    float scale = 1.0f;
    std::uint64_t seed = 7;
    // Seconds after which the smoke has cleared and the copy destroys itself (0: it stays).
    float lifetime = 14.0f;
    // Seconds since the blast.
    float age = 0.0f;

    void Start() override;
    void Update() override;

    // Number of particles alive in each layer (tests).
    int ParticleCount() const { return int(particles_.size()); }

private:
    enum class Layer { Flash, Fireball, Smoke, Debris };
    struct Particle {
        Layer layer;
        tw::Ref<tw::GameObject> object;
        glm::vec3 start{0.0f};
        glm::vec3 pos{0.0f};  // debris: where it is now
        glm::vec3 velocity{0.0f};
        glm::vec3 spin{0.0f};
        float delay = 0.0f;
        float life = 1.0f;
        float size0 = 1.0f;
        float size1 = 1.0f;
        bool landed = false;
    };
    void Spawn();
    void Animate(Particle& p, float dt);
    std::vector<Particle> particles_;
    float lightPeak_ = 0.0f;
};

// Builds the "Effects/Explosion" template (registered at boot).
tw::GameObject* BuildExplosionTemplate(tw::World& world);

}  // namespace game
