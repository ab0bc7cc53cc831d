/*
 * Builds one blast out of mesh particles and drives it from a single clock, age. Start makes the
 * particles and poses them once, notes the light's peak and plays the sound; each Update then
 * advances age, passes it through Animate for every particle, sets the light and finally checks
 * the lifetime. Flash, fireball and smoke positions are computed directly from age, while debris
 * is integrated step by step and so carries its own position and velocity. Positions are local to
 * the effect's object, and lengths and speeds are multiplied by scale.
 */
#include "world/explosion_effect.h"

#include <algorithm>
#include <cmath>

#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trig.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/runtime/runtime.h"

namespace game {
namespace {

// Eases from 0 to 1 with a flat start and end. The clamp lets callers pass a ramp that has not
// begun or is already over: (k - 0.55) / 0.45 is negative at k = 0.3 and gives 0.
float Smooth(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return k * k * (3.0f - 2.0f * k);
}

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float k) {
    return a + (b - a) * std::clamp(k, 0.0f, 1.0f);
}

}  // namespace

void ExplosionEffect::Start() {
    Spawn();
    // Update overwrites the intensity every frame, so the peak has to be read before the first
    // one.
    if (auto* light = GetComponent<tw::Light>()) lightPeak_ = light->intensity;
    if (auto* source = GetComponent<tw::AudioSource>()) source->Play();
}

void ExplosionEffect::Spawn() {
    // All draws come from one sequence, so adding or removing one changes every particle made
    // after it.
    tw::Pcg32 rng(seed);
    auto uni = [&](float a, float b) { return a + (b - a) * float(rng.NextDouble()); };
    auto make = [&](Layer layer, const char* name, tw::MeshRef mesh) -> Particle {
        tw::GameObject* g = world()->CreateGameObject(name, transform());
        auto* r = g->AddComponent<tw::MeshRenderer>();
        r->mesh = std::move(mesh);
        r->transparent = true;
        // Zero scale keeps a particle out of sight until its delay has passed.
        g->transform()->SetLocalScale(glm::vec3(0.0f));
        Particle p;
        p.layer = layer;
        p.object = g;
        return p;
    };
    float s = scale;

    Particle flash = make(Layer::Flash, "Flash", tw::SharedSphere());
    flash.start = glm::vec3(0, 1.5f, 0) * s;
    flash.life = 0.35f;
    flash.size0 = 1.0f * s;
    flash.size1 = 11.0f * s;
    particles_.push_back(flash);

    for (int i = 0; i < 14; ++i) {
        Particle p = make(Layer::Fireball, "Fireball", tw::SharedSphere());
        float a = uni(0, 6.2831853f), r = uni(0, 1.8f) * s;
        // The angle that places the puff also throws it, so it moves away from the centre.
        p.start = glm::vec3(tw::Cos(a) * r, uni(0.5f, 2.5f) * s, tw::Sin(a) * r);
        p.velocity = glm::vec3(tw::Cos(a) * uni(1, 3), uni(2, 5), tw::Sin(a) * uni(1, 3)) * s;
        p.delay = uni(0, 0.18f);
        p.life = uni(1.0f, 1.7f);
        p.size0 = uni(1.0f, 1.8f) * s;
        p.size1 = uni(3.5f, 5.5f) * s;
        particles_.push_back(p);
    }
    for (int i = 0; i < 18; ++i) {
        Particle p = make(Layer::Smoke, "Smoke", tw::SharedSphere());
        float a = uni(0, 6.2831853f), r = uni(0, 2.0f) * s;
        p.start = glm::vec3(tw::Cos(a) * r, uni(1.0f, 3.0f) * s, tw::Sin(a) * r);
        p.velocity = glm::vec3(uni(-0.6f, 0.6f), uni(1.2f, 2.4f), uni(-0.6f, 0.6f)) * s;
        p.delay = uni(0.12f, 1.4f);
        // With the delay above, the last smoke is gone by 1.4 + 11 = 12.4 s, inside the default
        // lifetime of 14 s.
        p.life = uni(7.0f, 11.0f);
        p.size0 = uni(2.0f, 3.0f) * s;
        p.size1 = uni(6.0f, 9.0f) * s;
        p.spin = glm::vec3(0, uni(-20, 20), 0);
        particles_.push_back(p);
    }
    for (int i = 0; i < 22; ++i) {
        Particle p = make(Layer::Debris, "Debris", tw::SharedCube());
        float a = uni(0, 6.2831853f);
        float out = uni(2.5f, 7.0f);
        p.start = glm::vec3(0, uni(1.0f, 2.5f), 0) * s;
        p.velocity = glm::vec3(tw::Cos(a) * out, uni(5, 11), tw::Sin(a) * out) * s;
        p.spin = glm::vec3(uni(-400, 400), uni(-400, 400), uni(-400, 400));
        // Practically endless: debris stays where it fell until the whole object is destroyed.
        p.life = 1e9f;
        float size = uni(0.25f, 0.7f) * s;
        p.size0 = size;
        p.size1 = size;
        // A third of the pieces glow as embers.
        auto* r = p.object->GetComponent<tw::MeshRenderer>();
        // Undoes what make sets for every layer; debris is solid and never fades.
        r->transparent = false;
        if (i % 3 == 0) {
            r->color = glm::vec4(0.35f, 0.12f, 0.05f, 1);
            r->emissive = glm::vec3(1.0f, 0.45f, 0.1f);
        } else {
            float g = uni(0.08f, 0.22f);
            r->color = glm::vec4(g, g, g * 0.9f, 1);
        }
        particles_.push_back(p);
    }
    for (Particle& p : particles_) {
        p.pos = p.start;
        Animate(p, 0.0f);
    }
}

void ExplosionEffect::Animate(Particle& p, float dt) {
    tw::GameObject* g = p.object.get();
    if (!g) return;
    tw::Transform* t = g->transform();
    auto* r = g->GetComponent<tw::MeshRenderer>();
    float local = age - p.delay;
    // Outside its own time window a particle is only shrunk to nothing, not removed, so the list
    // keeps its length.
    if (local < 0 || local > p.life) {
        t->SetLocalScale(glm::vec3(0.0f));
        return;
    }
    float k = local / p.life;
    switch (p.layer) {
        case Layer::Flash: {
            // Full size comes at k = 0.4, or 0.14 s into the flash's 0.35 s, while the fade lasts
            // its whole life.
            float size = p.size0 + (p.size1 - p.size0) * Smooth(k * 2.5f);
            t->SetLocalPosition(p.start);
            t->SetLocalScale(glm::vec3(size));
            r->unlit = true;
            r->color = glm::vec4(1.0f, 0.97f, 0.85f, 1.0f - Smooth(k));
            break;
        }
        case Layer::Fireball: {
            // Swells fast, rises and slows, cools from yellow-white through orange to dark red.
            float grow = 1.0f - std::pow(1.0f - std::min(k * 1.6f, 1.0f), 2.0f);
            float size = p.size0 + (p.size1 - p.size0) * grow;
            // Speed falls evenly to 40% by the end of life, for a total drift of 0.7 * velocity *
            // life.
            glm::vec3 drift = p.velocity * (local - 0.3f * local * local / p.life);
            t->SetLocalPosition(p.start + drift);
            t->SetLocalScale(glm::vec3(size, size * 0.9f, size));
            glm::vec3 hot(1.0f, 0.82f, 0.38f), warm(0.98f, 0.38f, 0.06f), cool(0.28f, 0.06f, 0.03f);
            glm::vec3 c = k < 0.2f ? Mix(hot, warm, k / 0.2f) : Mix(warm, cool, (k - 0.2f) / 0.8f);
            float glow = 1.0f - Smooth(k);
            r->color = glm::vec4(c, 0.95f * (1.0f - Smooth((k - 0.55f) / 0.45f)));
            r->emissive = c * (0.25f + 0.9f * glow);
            break;
        }
        case Layer::Smoke: {
            float size = p.size0 + (p.size1 - p.size0) * Smooth(k);
            glm::vec3 drift = p.velocity * local * (1.0f - 0.35f * k);
            t->SetLocalPosition(p.start + drift);
            t->SetLocalScale(glm::vec3(size, size * 0.8f, size));
            t->Rotate(p.spin * dt, tw::Space::Self);
            float grey = 0.10f + 0.22f * k;
            // Fades in over 0.4 s, holds, then thins out from k = 0.45: a puff living 10 s starts
            // to go at 4.5 s.
            float alpha = 0.85f * Smooth(local / 0.4f) * (1.0f - Smooth((k - 0.45f) / 0.55f));
            r->color = glm::vec4(grey, grey * 0.96f, grey * 0.92f, alpha);
            break;
        }
        case Layer::Debris: {
            t->SetLocalScale(glm::vec3(p.size0, p.size0 * 0.6f, p.size0 * 1.3f));
            if (p.landed) break;
            glm::vec3& pos = p.pos;
            if (dt > 0) {
                // Gravity grows with scale as the launch speeds do, so a larger blast throws the
                // same arcs, enlarged, in the same time.
                p.velocity.y -= 9.8f * scale * dt;
                pos += p.velocity * dt;
                t->Rotate(p.spin * dt, tw::Space::Self);
            }
            // The ground is a flat plane just above the object's origin. A piece stops dead on it,
            // without a bounce, and later frames leave it there.
            if (pos.y <= 0.1f * scale && p.velocity.y < 0) {
                pos.y = 0.1f * scale;
                p.landed = true;
            }
            t->SetLocalPosition(pos);
            break;
        }
    }
}

void ExplosionEffect::Update() {
    float dt = tw::Time::deltaTime();
    // With no time passed, the particles, light and lifetime all hold still.
    if (dt <= 0) return;
    age += dt;
    for (Particle& p : particles_) Animate(p, dt);
    if (auto* light = GetComponent<tw::Light>()) {
        // A flare over the first instant, then a flickering fade as the fireball cools.
        float flare = age < 0.08f ? age / 0.08f : std::exp(-(age - 0.08f) * 2.2f);
        float flicker = 0.85f + 0.15f * tw::Sin(age * 47.0f);
        // Worked from the stored peak, not the current intensity, so the factors do not compound
        // from frame to frame.
        light->intensity = lightPeak_ * flare * flicker;
    }
    if (lifetime > 0 && age >= lifetime) tw::Destroy(gameObject());
}

tw::GameObject* BuildExplosionTemplate(tw::World& world) {
    tw::GameObject* root = world.CreateTemplateObject("Explosion");
    root->AddComponent<ExplosionEffect>();
    auto* light = root->AddComponent<tw::Light>();
    light->type = tw::LightType::Point;
    light->color = glm::vec4(1.0f, 0.55f, 0.2f, 1.0f);
    // This is the peak that Start records and the flare is scaled by.
    light->intensity = 9.0f;
    light->range = 40.0f;
    auto* source = root->AddComponent<tw::AudioSource>();
    source->clip = GameSound("explosion");
    source->volume = 1.0f;
    return root;
}

TW_COMPONENT(ExplosionEffect, tw::Component) {
    r.Field("scale", &ExplosionEffect::scale);
    r.Field("lifetime", &ExplosionEffect::lifetime);
    r.Field("age", &ExplosionEffect::age);
    r.Method("ParticleCount", &ExplosionEffect::ParticleCount);
}

}  // namespace game
