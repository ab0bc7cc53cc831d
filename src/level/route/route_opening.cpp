// The start of a level, framed as its route asks (`opening view=`): the opening cut scene's camera glides
// past the waiting train, and a cargo level (whose doors close at once, so its cut scene is never seen)
// gets a trackside camera in the same framing, from across the line, that films the train setting off.
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "level/route/route_builder_steps.h"
#include "level/route/train_layout.h"

namespace game::route {

using tw::GameObject;

Builder::Framing Builder::OpeningFraming(const PlatformLayout& p) const {
    const bool left = p.side == Side::Left;
    const int wagons = route_.cargo ? kFreightWagons : kPassengerCoaches;
    const LineSample front = layout_.main.At(layout_.startS + 6.0f);
    const LineSample rear = layout_.main.At(layout_.startS - WagonBehind(wagons - 1) - 4.0f);
    const glm::vec3 f = front.tangent, up(0, 1, 0);
    // `away`: from the track toward the platform; the fields lie the other way.
    const glm::vec3 away = RightOf(f) * (left ? -1.0f : 1.0f);
    const glm::vec3 mid = (front.position + rear.position) * 0.5f;
    Framing out;
    out.look = mid + up * 1.0f;
    switch (route_.opening) {
        case OpeningView::Aerial:
            out.from = mid - f * 20.0f + away * 45.0f + up * 48.0f;
            out.to = mid + f * 10.0f + away * 28.0f + up * 20.0f;
            break;
        case OpeningView::Front:
            out.from = front.position + f * 38.0f - away * 3.5f + up * 2.2f;
            out.to = front.position + f * 18.0f - away * 5.5f + up * 3.8f;
            out.look = front.position + up * 1.8f;
            break;
        case OpeningView::Field:
            out.from = rear.position - away * 30.0f + up * 2.0f;
            out.to = front.position + f * 10.0f - away * 24.0f + up * 3.0f;
            break;
        case OpeningView::Behind:
            out.from = rear.position - f * 30.0f + up * 12.0f;
            out.to = rear.position - f * 12.0f - away * 4.0f + up * 7.0f;
            break;
        case OpeningView::Platform:
        default:
            // Over the platform's front, between its edge and the waiting people, a little above their
            // heads (further out the lamp posts and the station building's eaves stood in front of the
            // lens), looking back along the train and gliding down its length.
            out.from = front.position + away * 3.4f + up * 3.4f;
            out.to = rear.position + away * 3.4f + up * 3.4f;
            break;
    }
    return out;
}

void Builder::CutScene(GameObject* camera, const PlatformLayout& p) {
    const Framing framing = OpeningFraming(p);
    // Nothing grows where the glide passes.
    for (float k = 0.0f; k <= 1.0f; k += 0.125f)
        planner_.Block(glm::mix(framing.from, framing.to, k) * glm::vec3(1, 0, 1), 5.0f);
    camera->transform()->SetPosition(framing.from);
    camera->transform()->SetRotation(
        glm::quatLookAtLH(glm::normalize(framing.look - framing.from), glm::vec3(0, 1, 0)));
    auto* cam = camera->AddComponent<tw::Camera>();
    cam->depth = 2.0f;
    cam->fieldOfView = 50.0f;
    auto* anim = camera->AddComponent<tw::Animator>();
    tw::AnimState s;
    s.name = "CutScene";
    s.motion = tw::MotionKind::Move;
    s.from = framing.from;  // the cut scene's parent sits at the origin, so local = world
    s.to = framing.to;
    s.duration = 5.0f;
    anim->states.push_back(s);
    anim->defaultState = "CutScene";
    anim->SetEnabled(false);
    FillOwnObject("cutscene", camera, framing.from);
    if (route_.cargo) DepartureCamera(p);
}

void Builder::DepartureCamera(const PlatformLayout& p) {
    // The volume just ahead of the locomotive: the camera cuts in as the train pulls away.
    const Framing framing = OpeningFraming(p);
    ItemPlacement place = PlaceOnLine(layout_.startS + 14.0f, std::nullopt, 0.0f);
    // From across the line: the goods shed, tall and close to the track, would fill the view.
    const glm::vec3 across = place.right * (2.0f * glm::dot(framing.to - place.linePoint, place.right));
    place.path = {framing.to - across, framing.look};
    planner_.Block(place.path[0] * glm::vec3(1, 0, 1), 5.0f);
    RouteItem item;
    item.kind = "camera";
    item.params.values["fov"] = "50";
    MakeItem(item, place);
}

}  // namespace game::route
