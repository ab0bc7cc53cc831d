#include "level/route/water_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/trig.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace game::route {
namespace {

constexpr float kFall = 12.0f;    // one loop of the fall, metres
constexpr float kRadius = 45.0f;  // rain around the camera
// Fewer than a streak per square metre of the ground around the camera, each a pixel or two wide there:
// a thinner streak is mostly missed by the pixel grid and only flickers.
constexpr int kStreaks = 900;
constexpr float kStreakWidth = 0.06f;
constexpr int kWedges = 8;

float Hash(int i, int k) {
    unsigned h = unsigned(i) * 2654435761u ^ unsigned(k) * 40503u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return float(h & 0xffff) / 65535.0f;
}

}  // namespace

void WaterEffectFollower::LateUpdate() {
    tw::Camera* cam = tw::Camera::main();
    if (!cam) {
        auto all = tw::Camera::allCameras();
        if (all.empty()) return;
        cam = all.front();
    }
    glm::vec3 p = cam->transform()->position();
    transform()->SetPosition({p.x, 0.0f, p.z});
}

tw::GameObject* MakeWaterEffect(tw::World& w) {
    tw::GameObject* root = w.CreateTemplateObject("WaterEffect");
    root->AddComponent<WaterEffectFollower>();
    // Two stacked copies of the streak field, so the loop from 0 to -kFall is seamless. The field is cut
    // into wedges round the camera, so the renderer skips the ones behind it.
    tw::MeshBuilder wedges[kWedges];
    const glm::vec4 streak{0.8f, 0.84f, 0.92f, 0.5f};
    for (int i = 0; i < kStreaks; ++i) {
        float a = 6.2831853f * Hash(i, 1), r = kRadius * std::sqrt(0.02f + 0.98f * Hash(i, 2));
        float y = kFall * Hash(i, 3);
        glm::vec3 c(r * tw::Cos(a), y, r * tw::Sin(a));
        tw::MeshBuilder& b = wedges[std::min(kWedges - 1, int(Hash(i, 1) * kWedges))];
        // The field is centred on the camera, so a streak across the line to the centre faces it.
        const glm::vec3 across = glm::vec3(-tw::Sin(a), 0.0f, tw::Cos(a)) * (kStreakWidth * 0.5f);
        for (float lift : {0.0f, kFall}) {
            glm::vec3 q = c + glm::vec3(0, lift, 0);
            b.Quad(q - across, q + across, q + across + glm::vec3(0, 0.7f, 0),
                   q - across + glm::vec3(0, 0.7f, 0), streak);
        }
    }
    tw::GameObject* drops = w.CreateGameObject("drops", root->transform());
    for (tw::MeshBuilder& b : wedges) {
        tw::GameObject* wedge = w.CreateGameObject("wedge", drops->transform());
        auto* r = wedge->AddComponent<tw::MeshRenderer>();
        r->mesh = b.BuildShared();
        r->transparent = true;
        r->unlit = true;
        r->color = glm::vec4(1.0f);
    }
    auto* anim = root->AddComponent<tw::Animator>();
    tw::AnimState fall;
    fall.name = "Fall";
    fall.motion = tw::MotionKind::Move;
    fall.target = "drops";
    fall.from = {0.0f, 0.0f, 0.0f};
    fall.to = {0.0f, -kFall, 0.0f};
    fall.duration = 1.1f;
    fall.loop = true;
    anim->states.push_back(fall);
    anim->defaultState = "Fall";
    root->SetActive(false);
    return root;
}

TW_COMPONENT(WaterEffectFollower, tw::Component) {
    (void)r;
}

}  // namespace game::route
