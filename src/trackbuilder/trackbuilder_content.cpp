/*
 * Builds the track builder's templates in code and registers them by path, so that a World can
 * create them on request. Sprites and sounds are registered once per process, templates once for
 * each World passed in. The small helpers at the top assemble objects, and the template functions
 * give them the names, tags and click method names by which the game controller later finds them
 * and is called back. Changing one of those strings here breaks the link without a compile error.
 */
#include "trackbuilder/trackbuilder_content.h"

#include <string>

#include "content/content_assets.h"
#include "content/models/model_dimensions.h"
#include "content/sounds/game_sounds.h"
#include "content/sprites/rail_part_sprites.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "motion/motion_content.h"
#include "motion/track_parts.h"
#include "trackbuilder/builder_scenery.h"
#include "trackbuilder/grid_thumbnail.h"
#include "trackbuilder/smooth_follow.h"
#include "trackbuilder/sprite_renderer.h"
#include "trackbuilder/track_markers.h"
#include "trackbuilder/ui_bridges.h"

namespace Vantor::Trackwright {
namespace {

using tw::GameObject;
using tw::World;

// Uses the same folder prefix as the registration below, so a part name is enough to find its
// sprite.
tw::SpriteRef PartSprite(std::string_view part) {
    return tw::Assets::Get<const tw::Sprite>(std::string(parts::kSpriteFolder) + std::string(part));
}

// `at` is relative to the parent, not a world position.
GameObject* Child(World& w, const std::string& name, GameObject* parent, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject* g = w.CreateTemplateObject(name, parent->transform());
    g->transform()->SetLocalPosition(at);
    return g;
}

// With equal anchors `size` is the rectangle's own size; with anchors {0,0} to {1,1} it is added
// to the parent's, so {-8,-8} leaves a margin of 4 on each side.
tw::RectTransform* Rect(GameObject* g, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size,
                        glm::vec2 at = {}) {
    auto* r = g->AddComponent<tw::RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->sizeDelta = size;
    r->anchoredPosition = at;
    return r;
}

tw::Text* Label(GameObject* g, const std::string& text, int size, glm::vec4 colour) {
    auto* t = g->AddComponent<tw::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->alignment = tw::TextAnchor::MiddleCenter;
    // The text takes no pointer hits, so a click on a label reaches the control beneath it.
    t->raycastTarget = false;
    return t;
}

// `method` is looked up by name when the click comes, so it must match a name the receiving
// component registers.
KXUIButtonMessageForUUI* Bridge(GameObject* g, const char* method) {
    auto* b = g->AddComponent<KXUIButtonMessageForUUI>();
    b->functionToCall = method;
    b->wantAutoFind = true;
    return b;
}

// ---------------------------------------------------------------- grid and palette

GameObject* Tile(World& w) {
    // A grid tile starts with the empty picture and with KXOnCreateBaseController::isEmpty at its
    // default of true. These two must change together, because a click judges the tile by its
    // picture while building a track judges it by the flag.
    GameObject* g = w.CreateTemplateObject("base");
    g->SetTag("trackBaseContainer");
    auto* display = g->AddComponent<SpriteRenderer>();
    display->sprite = PartSprite(kEmptyTilePart);
    display->layer = kGridLayer;
    g->AddComponent<tw::BoxCollider2D>()->size = glm::vec2(1.0f);
    g->AddComponent<KXOnCreateBaseController>();
    g->AddComponent<OnMouseEventController>()->functionToCall = "gotClickOnTrackPartContainer";
    // The two marks lie slightly in front of the tile, since the quads face -Z and a smaller z is
    // nearer the viewer. The different depths also keep the arrow in front of the indicator.
    for (auto [name, sprite, scale, z] : {std::tuple{"New Sprite", "trainIndicator", 0.55f, -0.01f},
                                          std::tuple{"New Sprite (1)", "switchArrow", 0.8f, -0.02f}}) {
        GameObject* mark = Child(w, name, g, {0.0f, 0.0f, z});
        mark->transform()->SetLocalScale(glm::vec3(scale));
        auto* r = mark->AddComponent<SpriteRenderer>();
        r->sprite = PartSprite(sprite);
        r->layer = kGridLayer;
        // Marks start hidden; the tile shows only its part until something enables them.
        r->SetEnabled(false);
    }
    return g;
}

GameObject* PaletteEntry(World& w, std::string_view part) {
    GameObject* g = w.CreateTemplateObject(std::string(part));
    // KXTrainGameController::Start collects the entries by this tag and needs the UiImage on this
    // same object, as that is the one it tints to show the selection.
    g->SetTag("trackPartImageContainer");
    g->AddComponent<tw::RectTransform>()->sizeDelta = glm::vec2(54.0f);
    g->AddComponent<tw::UiImage>()->color = glm::vec4(0.85f, 0.88f, 0.92f, 1.0f);
    // Loading a layout gathers the palette through its CanvasGroup components, so an entry without
    // one would not be offered to the loader.
    g->AddComponent<tw::CanvasGroup>();
    Bridge(g, "gotClickOnTrackPartSelection");
    // The controller finds the part's picture by the child name "propImage" and takes its sprite
    // as the selected part.
    GameObject* picture = Child(w, "propImage", g);
    Rect(picture, {0, 0}, {1, 1}, {-8, -8});
    auto* image = picture->AddComponent<tw::UiImage>();
    image->sprite = PartSprite(part);
    image->raycastTarget = false;
    return g;
}

// A list item: picture on the left, name beside it, the whole row a button; a saved layout's item has
// a delete control in its top-right corner ("ButtonDeleteAsset").
GameObject* ListItem(World& w, const char* name, const char* buttonName, bool withButton,
                     bool withDelete = false) {
    // The row is 230 wide. The picture covers 6 to 110 from the left and the delete control 199 to
    // 227. With a delete control the text is 230 - 152 = 78 wide around 156, so it covers 117 to
    // 195; without one it covers 118 to 228.
    GameObject* g = w.CreateTemplateObject(name);
    g->AddComponent<tw::RectTransform>()->sizeDelta = glm::vec2(230.0f, 84.0f);
    g->AddComponent<tw::UiImage>()->color = glm::vec4(0.13f, 0.21f, 0.36f, 0.95f);
    GameObject* picture = Child(w, "ImageTrackType", g);
    Rect(picture, {0, 0.5f}, {0, 0.5f}, {104, 74}, {58, 0});
    auto* raw = picture->AddComponent<tw::RawImage>();
    raw->raycastTarget = false;
    GameObject* text = Child(w, "TextAssetName", g);
    // Beside the picture, and clear of the delete control where there is one.
    if (withDelete)
        Rect(text, {0, 0}, {1, 1}, {-152, 0}, {41, 0});
    else
        Rect(text, {0, 0}, {1, 1}, {-120, 0}, {58, 0});
    // An item without a button is the placeholder for an empty list, so it carries its message
    // from the start; the others begin blank.
    Label(text, withButton ? "" : "No saved track yet", 15, glm::vec4(0.95f, 0.96f, 0.98f, 1.0f))->wrap =
        true;
    // The picture stays off until there is a texture to show, so no blank rectangle appears.
    raw->SetEnabled(false);
    if (withButton) {
        GameObject* button = Child(w, buttonName, g);
        Rect(button, {0, 0}, {1, 1}, {0, 0});
        // The image is fully transparent: it gives the button a face to hit across the whole row
        // without covering the picture and the name.
        button->AddComponent<tw::UiImage>()->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
        button->AddComponent<tw::Button>();
        Bridge(button, "gotLoadAssetButtonClick");
    }
    if (withDelete) {
        GameObject* button = Child(w, "ButtonDeleteAsset", g);
        Rect(button, {1, 1}, {1, 1}, {28, 28}, {-17, -17});
        auto* face = button->AddComponent<tw::UiImage>();
        face->sprite = tw::Assets::Get<const tw::Sprite>("MenuSprites/ButtonRed");
        button->AddComponent<tw::Button>();
        Bridge(button, "gotDeleteAssetButtonClick");
        GameObject* label = Child(w, "Label", button);
        Rect(label, {0, 0}, {1, 1}, {0, 0});
        Label(label, "x", 16, glm::vec4(1.0f));
    }
    return g;
}

// ---------------------------------------------------------------- 3D content

GameObject* Base3D(World& w) {
    GameObject* root = w.CreateTemplateObject("CompleteRealBaseTrack");
    for (int i = 0; i < kGridColumns * kGridRows; ++i) {
        // Slot i of the 3D base has the number in its name and its place from SlotPosition, so
        // name and position must keep using the same index.
        GameObject* slot = Child(w, "base_" + std::to_string(i), root, SlotPosition(i));
        auto* ground = slot->AddComponent<tw::MeshRenderer>();
        ground->mesh = tw::Assets::Get<const tw::Mesh>("Models/GroundTile");
        ground->isStatic = true;
    }
    return root;
}

GameObject* RoadBlock(World& w, std::string_view part) {
    GameObject* root = w.CreateTemplateObject(std::string(part));
    // The last character of the part name gives the direction: "road_1" and "road_car_1" are
    // turned by 90 degrees, "road_0" and "road_car_0" are not. The name must not be empty, because
    // back() needs a character.
    const bool across = part.back() == '1';
    root->transform()->SetLocalRotation(tw::EulerToQuat({0.0f, across ? 90.0f : 0.0f, 0.0f}));
    root->AddComponent<tw::MeshRenderer>()->mesh = tw::Assets::Get<const tw::Mesh>("Models/RoadTile");
    // An empty child marks the car's start. It is placed in the road's own frame, so it turns with
    // the road.
    if (part.find("_car") != std::string_view::npos) Child(w, "Car", root, {1.2f, 0.0f, -2.0f});
    return root;
}

// `size` becomes the local scale of the cube mesh, so anything parented to the box would be scaled
// too.
GameObject* Box(World& w, GameObject* parent, const char* name, glm::vec3 at, glm::vec3 size,
                glm::vec4 colour) {
    GameObject* g = Child(w, name, parent, at);
    g->transform()->SetLocalScale(size);
    auto* r = g->AddComponent<tw::MeshRenderer>();
    r->mesh = tw::Assets::Get<const tw::Mesh>("Meshes/Cube");
    r->color = colour;
    return g;
}

GameObject* RoadCar(World& w) {
    GameObject* g = w.CreateTemplateObject("playerCar");
    g->SetTag("Player");
    Box(w, g, "body", {0, 0.75f, 0}, {1.9f, 0.8f, 4.2f}, {0.80f, 0.12f, 0.10f, 1.0f});
    Box(w, g, "cabin", {0, 1.45f, -0.2f}, {1.7f, 0.65f, 2.2f}, {0.16f, 0.22f, 0.30f, 1.0f});
    // The low bit of i picks the side and the high bit the end: i = 0 gives x -0.95, z -1.35 and i
    // = 3 gives x 0.95, z 1.35. A centre height of 0.38 is half of 0.76, so the wheels touch y =
    // 0.
    for (int i = 0; i < 4; ++i)
        Box(w, g, "wheel", {i % 2 ? 0.95f : -0.95f, 0.38f, i / 2 ? 1.35f : -1.35f}, {0.3f, 0.76f, 0.76f},
            {0.08f, 0.08f, 0.08f, 1.0f});
    // The car is created inactive and stays out of the scene until it is activated.
    g->SetActive(false);
    return g;
}

GameObject* ChaseCamera(World& w) {
    GameObject* g = w.CreateTemplateObject("MainCameraTrain");
    g->SetTag("MainCamera");
    auto* camera = g->AddComponent<tw::Camera>();
    camera->fieldOfView = 55.0f;
    camera->farClipPlane = 900.0f;
    // Draws every layer but the grid's, so the station panel's tiles do not show up in the 3D
    // view.
    camera->cullingMask = ~(1 << kGridLayer);
    g->AddComponent<tw::AudioListener>();
    // Distance 40, height 15 and both dampings 3: in a frame of 0.02 seconds the camera closes 6
    // percent of the remaining heading and height gap.
    g->AddComponent<SmoothFollow>()->Apply({40.0f, 15.0f, 3.0f, 3.0f});
    return g;
}

GameObject* Tap(World& w) {
    GameObject* g = w.CreateTemplateObject("tap");
    auto* source = g->AddComponent<tw::AudioSource>();
    source->clip = tw::Assets::Get<const tw::AudioClip>("Sounds/tap");
    source->playOnAwake = true;
    source->volume = 0.7f;
    g->AddComponent<KXTapFeedback>();
    return g;
}

}  // namespace

std::vector<std::string_view> PaletteParts() {
    std::vector<std::string_view> out(parts::kAllTrackParts.begin(), parts::kAllTrackParts.end());
    out.insert(out.end(), kRoadParts.begin(), kRoadParts.end());
    return out;
}

glm::vec3 SlotPosition(int i) {
    // Row by row: the remainder is the column along x and the quotient the row along z, so i =
    // kGridColumns starts the second row at x = 0, one tile pitch along z.
    return {float(i % kGridColumns) * game::kTilePitch, 0.0f, float(i / kGridColumns) * game::kTilePitch};
}

void RegisterTrackBuilderContent(World& world) {
    // A static initialiser runs once per process, however many Worlds are set up; the templates
    // further down are registered for each World.
    static const bool sprites = [] {
        std::vector<std::string> names;
        for (std::string_view p : PaletteParts()) names.emplace_back(p);
        // These pictures are used by the grid tiles but are not parts a player can choose, so the
        // palette does not list them.
        for (const char* extra : {"basePlaneBordered", "trainIndicator", "switchArrow"})
            names.emplace_back(extra);
        // The name is captured by value because the drawing function can be called after this loop
        // and its strings are gone.
        for (const std::string& name : names)
            tw::Assets::Register<const tw::Sprite>(std::string(parts::kSpriteFolder) + name,
                                                   [name] { return game::DrawRailPartSprite(name); });
        tw::Assets::Register<const tw::AudioClip>("Sounds/tap", [] { return game::GameSound("click"); });
        tw::Assets::Register<const tw::AudioClip>("Sounds/drag", [] { return game::GameSound("click"); });
        return true;
    }();
    (void)sprites;
    tw::Templates& t = world.templates();
    t.Register("TrackBuilder/Tile", &Tile);
    for (std::string_view part : PaletteParts()) {
        const std::string name(part);
        t.Register("TrackBuilder/Palette/" + name, [name](World& w) { return PaletteEntry(w, name); });
    }
    // Only the road parts get block templates here, under the path that BlockTemplatePath derives
    // from the part name.
    for (std::string_view part : kRoadParts) {
        const std::string name(part);
        t.Register(parts::BlockTemplatePath(part), [name](World& w) { return RoadBlock(w, name); });
    }
    t.Register("CreatedAssetsItemNodata",
               [](World& w) { return ListItem(w, "CreatedAssetsItemNodata", "", false); });
    // The template names are the keys callers create the items by, while the button names reach
    // the click handlers through the clicked object, so both are fixed strings.
    t.Register("CreatedAssetDataItemCreateRunTime", [](World& w) {
        return ListItem(w, "CreatedAssetDataItemCreateRunTime", "ButtonLoadAsset", true, true);
    });
    t.Register("TrackBuilder/PlayTrackItem",
               [](World& w) { return ListItem(w, "ToPlayTrackDataItem", "ButtonPlayTrack", true); });
    t.Register("TrackBuilder/CompleteRealBaseTrack", &Base3D);
    t.Register("TrackBuilder/playerCar", &RoadCar);
    t.Register("TrackBuilder/MainCameraTrain", &ChaseCamera);
    t.Register("tap", &Tap);
    RegisterBuilderScenery(world);
}

}  // namespace Vantor::Trackwright

TW_BOOT_HOOK(TrackBuilderContent) {
    Vantor::Trackwright::RegisterTrackBuilderContent(rt.world());
}
