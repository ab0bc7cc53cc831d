/*
 * Builds interface objects in the current world piece by piece. MakeCanvas makes the root, Node
 * adds a placed child, and the smaller helpers each attach one component to an object that already
 * exists; LabelledButton chains them into a finished control. A current world must exist before
 * MakeCanvas or Node is called.
 */
#include "ads/ui_build.h"

#include "engine/core/world.h"

namespace game::ui {

tw::GameObject* MakeCanvas(tw::GameObject* parent, std::string name, int order) {
    tw::GameObject* o =
        tw::World::Current()->CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    o->AddComponent<tw::RectTransform>();
    auto* canvas = o->AddComponent<tw::Canvas>();
    canvas->sortingOrder = order;
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 0.5f;
    return o;
}

// Unlike MakeCanvas, this needs a parent that isn't null.
tw::GameObject* Node(tw::GameObject* parent, std::string name, const Place& place) {
    tw::GameObject* o = tw::World::Current()->CreateGameObject(std::move(name), parent->transform());
    auto* r = o->AddComponent<tw::RectTransform>();
    r->anchorMin = place.anchorMin;
    r->anchorMax = place.anchorMax;
    r->pivot = place.pivot;
    r->anchoredPosition = place.position;
    r->sizeDelta = place.size;
    return o;
}

tw::UiImage* Image(tw::GameObject* object, glm::vec4 colour, tw::SpriteRef sprite) {
    auto* i = object->AddComponent<tw::UiImage>();
    i->color = colour;
    i->sprite = std::move(sprite);
    return i;
}

tw::RawImage* Picture(tw::GameObject* object, tw::TextureRef texture) {
    auto* i = object->AddComponent<tw::RawImage>();
    i->texture = std::move(texture);
    return i;
}

tw::Text* Label(tw::GameObject* object, std::string text, int fontSize, tw::TextAnchor alignment,
                glm::vec4 colour) {
    auto* t = object->AddComponent<tw::Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = colour;
    t->raycastTarget = false;
    return t;
}

// The method is bound by its name as text, so renaming it on the target calls for the same change
// in the callers.
tw::Button* ClickTo(tw::GameObject* object, tw::GameObject* target, std::string method) {
    auto* b = object->AddComponent<tw::Button>();
    tw::UiBinding click;
    click.target = target;
    click.method = std::move(method);
    b->onClick.bindings.push_back(click);
    return b;
}

tw::GameObject* LabelledButton(tw::GameObject* parent, std::string name, const Place& place, glm::vec4 face,
                               std::string text, int fontSize, tw::GameObject* target, std::string method) {
    tw::GameObject* rim = Node(parent, std::move(name), place);
    Image(rim, glm::vec4(glm::vec3(face) * 0.55f, face.a));
    ClickTo(rim, target, std::move(method));
    // The button sits on the rim, so the layers over it switch raycastTarget off to leave clicks
    // to the rim. The inset of 3 makes sizeDelta -6 on each axis, which leaves a 3-unit border of
    // rim.
    tw::GameObject* top = Node(rim, "Face", Fill({3.0f, 3.0f}));
    Image(top, face)->raycastTarget = false;
    // Anchors from y 0.5 to 1 with zero size cover the upper half of the face.
    tw::GameObject* shine = Node(top, "Shine", {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image(shine, glm::vec4(1, 1, 1, 0.16f))->raycastTarget = false;
    tw::GameObject* label = Node(rim, "Label", Fill());
    Label(label, std::move(text), fontSize, tw::TextAnchor::MiddleCenter);
    return rim;
}

}  // namespace game::ui
