/*
 * Paints the game's own models into textures on the CPU and keeps each finished picture for reuse.
 * HouseCreativePicture looks a key up in the shared cache and on a miss has Render build the
 * models, place them in a scene, rasterise them through Canvas3D at double size and shrink the
 * result. WarmHouseCreatives enters the display sizes in the cache ahead of time, as futures that
 * one worker fulfils. The mutex guards the map and the start of the warm-up; the worker hands over
 * pictures through its promises and takes no lock.
 */
#include "ads/house_creatives.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <mutex>
#include <tuple>

#include "content/models/model_dimensions.h"
#include "content/models/scenery_models.h"
#include "content/models/track_models.h"
#include "content/models/vehicle_models.h"

namespace game {
namespace {

// Colours and light of one creative. body is the locomotive's paint, and cargo chooses between the
// cargo and the passenger wagon.
struct Look {
    glm::vec3 skyTop, skyHorizon, ground;
    glm::vec4 body;
    glm::vec3 sun;      // direction towards the light
    glm::vec3 sunDisc;  // colour of the sun in the sky
    bool cargo;
};

const Look& LookOf(int creative) {
    static const Look looks[kHouseCreativeCount] = {
        // Passenger line on a bright morning.
        {{0.22f, 0.47f, 0.85f},
         {0.72f, 0.86f, 0.98f},
         {0.36f, 0.56f, 0.25f},
         {0.78f, 0.12f, 0.10f, 1},
         glm::normalize(glm::vec3(0.5f, 0.8f, 0.4f)),
         {1.0f, 0.98f, 0.85f},
         false},
        // Cargo line at sunset.
        {{0.26f, 0.18f, 0.42f},
         {0.98f, 0.62f, 0.30f},
         {0.45f, 0.47f, 0.22f},
         {0.95f, 0.62f, 0.10f, 1},
         glm::normalize(glm::vec3(-0.7f, 0.35f, 0.5f)),
         {1.0f, 0.85f, 0.55f},
         true},
        // The track builder's green line under a clear sky.
        {{0.10f, 0.36f, 0.62f},
         {0.62f, 0.84f, 0.90f},
         {0.30f, 0.52f, 0.28f},
         {0.12f, 0.52f, 0.30f, 1},
         glm::normalize(glm::vec3(0.3f, 0.9f, -0.3f)),
         {1.0f, 1.0f, 0.9f},
         false},
    };
    return looks[std::clamp(creative, 0, kHouseCreativeCount - 1)];
}

// The mesh is borrowed, so its owner must outlive the drawing; in Render the local Models does.
struct Item {
    const tw::Mesh* mesh;
    glm::mat4 model;
};

// A small z-buffered rasteriser: flat-shaded triangles, enough for a poster of the game's own models.
class Canvas3D {
public:
    // Depth starts far beyond the camera's range, so the first triangle to cover a pixel wins it.
    Canvas3D(int w, int h) : w_(w), h_(h), colour_(std::size_t(w * h)), depth_(std::size_t(w * h), 1e30f) {}

    // Writes colour but no depth, so it has to run first: it overwrites the whole canvas, and any
    // mesh drawn later covers it.
    void Background(const Look& look, float horizon) {
        for (int y = 0; y < h_; ++y) {
            // t is 0 at the top edge and 1 from the horizon down. Squaring it holds the upper
            // colour longer: halfway to the horizon only a quarter of the horizon colour is mixed
            // in.
            const float t = std::clamp(float(y) / (horizon * float(h_)), 0.0f, 1.0f);
            const glm::vec3 sky = glm::mix(look.skyTop, look.skyHorizon, t * t);
            for (int x = 0; x < w_; ++x) colour_[std::size_t(y * w_ + x)] = sky;
        }
        // Far hills: two layers of soft ridges above the horizon.
        for (int layer = 0; layer < 2; ++layer) {
            // Layer 0 is the farther ridge and takes more of the horizon colour, 0.55 against
            // 0.35, to look hazier. Layer 1 is lower and painted over it.
            const glm::vec3 hill =
                glm::mix(look.ground * (layer ? 0.8f : 0.62f), look.skyHorizon, layer ? 0.35f : 0.55f);
            for (int x = 0; x < w_; ++x) {
                const float u = float(x) / float(w_);
                const float ridge = 0.05f + 0.035f * std::sin(u * (7.0f + 3 * layer) + layer * 2.1f) +
                                    0.02f * std::sin(u * 23.0f + layer);
                const int top = int((horizon - ridge * (layer ? 0.7f : 1.0f)) * float(h_));
                // Filled down to the bottom edge, so gaps beyond the ground tiles show hill colour
                // and not sky.
                for (int y = std::max(top, 0); y < h_; ++y) colour_[std::size_t(y * w_ + x)] = hill;
            }
        }
    }

    void Sun(glm::vec2 centre, float radius, glm::vec3 colour) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float d = glm::length(glm::vec2(x, y) - centre) / radius;
                if (d > 3.0f) continue;
                glm::vec3& c = colour_[std::size_t(y * w_ + x)];
                // Full colour inside the radius, then a halo that fades from 0.35 at the rim to 0
                // at three radii; at two radii it is 0.175.
                const float glow = d < 1.0f ? 1.0f : 0.35f * (3.0f - d) / 2.0f;
                c = glm::mix(c, colour, std::clamp(glow, 0.0f, 1.0f));
            }
    }

    // Projects the vertices once, then shades each triangle with a single colour and passes it to
    // Triangle, which settles visibility by depth. Items can therefore come in any order, except
    // where surfaces lie at equal depth.
    void Draw(const Item& item, const glm::mat4& viewProj, const Look& look) {
        const tw::Mesh& m = *item.mesh;
        const glm::mat4 mvp = viewProj * item.model;
        // The plain 3x3 part serves for normals because the scene's matrices only move and scale
        // evenly, and the scale goes when n is normalised. An uneven scale would need the inverse
        // transpose.
        const glm::mat3 normalMatrix = glm::mat3(item.model);
        std::vector<glm::vec3> screen(m.positions.size());
        std::vector<bool> ok(m.positions.size());
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            const glm::vec4 c = mvp * glm::vec4(m.positions[i], 1.0f);
            // Marks vertices clearly in front of the camera. A triangle with one that is not is
            // dropped whole instead of clipped, so the divided values of such a vertex are never
            // used.
            ok[i] = c.w > 0.05f;
            const glm::vec3 ndc = glm::vec3(c) / c.w;
            // y is flipped because row 0 is the top of the picture. The third component is the
            // distance along the view direction, not the projected z, and serves as the depth.
            screen[i] = {(ndc.x * 0.5f + 0.5f) * float(w_), (0.5f - ndc.y * 0.5f) * float(h_), c.w};
        }
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            if (!ok[a] || !ok[b] || !ok[c]) continue;
            glm::vec3 n;
            if (m.normals.size() == m.positions.size())
                n = m.normals[a] + m.normals[b] + m.normals[c];
            else
                n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            n = glm::normalize(normalMatrix * n);
            glm::vec4 base(1.0f);
            if (m.colours.size() == m.positions.size())
                base = (m.colours[a] + m.colours[b] + m.colours[c]) / 3.0f;
            // A face turned away from the sun and not upwards keeps 0.42 of its colour. The three
            // terms can add up to more than 1, hence the limit in the next statement.
            const float light =
                0.42f + 0.68f * std::max(0.0f, glm::dot(n, look.sun)) + 0.12f * std::max(0.0f, n.y);
            Triangle(screen[a], screen[b], screen[c], glm::min(glm::vec3(base) * light, glm::vec3(1.0f)));
        }
    }

    // Halves the picture into `out` (2x2 supersampling), top row first.
    void Resolve(tw::Texture& out) const {
        // The texture must be half the canvas in each direction: an 800 x 450 poster is drawn at
        // 1600 x 900, and each output pixel averages four.
        const int ow = w_ / 2, oh = h_ / 2;
        std::vector<std::uint8_t>& px = out.MutablePixels();
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) {
                glm::vec3 s(0.0f);
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) s += colour_[std::size_t((2 * y + j) * w_ + 2 * x + i)];
                s = glm::clamp(s * 0.25f, 0.0f, 1.0f);
                std::uint8_t* p = &px[std::size_t((y * ow + x) * 4)];
                // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128.
                p[0] = std::uint8_t(s.r * 255.0f + 0.5f);
                p[1] = std::uint8_t(s.g * 255.0f + 0.5f);
                p[2] = std::uint8_t(s.b * 255.0f + 0.5f);
                p[3] = 255;
            }
        out.MarkChanged();
    }

private:
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 colour) {
        // Twice the signed area. Dividing the weights by it makes them positive inside for either
        // winding, so back faces are drawn too and only the depth test hides them.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // A triangle seen edge-on covers nothing and would make the divisions below blow up.
        if (std::abs(area) < 1e-6f) return;
        // The bounding box is cut to the canvas, which keeps the indices below in range and skips
        // parts outside the picture.
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(w_ - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(h_ - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                // The weights sum to 1, so one below zero means the pixel's centre lies outside.
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& d = depth_[std::size_t(y * w_ + x)];
                // At equal depth the triangle drawn first stays.
                if (z >= d) continue;
                d = z;
                colour_[std::size_t(y * w_ + x)] = colour;
            }
    }

    int w_, h_;
    std::vector<glm::vec3> colour_;
    std::vector<float> depth_;
};

// The models a poster shows; each render makes its own, so renders may run on a worker thread.
struct Models {
    tw::Mesh track = MakeStraightTrackMesh();
    tw::Mesh ground = MakeGroundTileMesh(palette::kGrass, 3);
    tw::Mesh tree0 = MakeTreeMesh(0);
    tw::Mesh tree1 = MakeTreeMesh(1);
    // Left empty here because both depend on the creative's look; Render fills them in.
    tw::Mesh loco;
    tw::Mesh wagon;
};

// Draws one picture from start to end with no shared canvas or models. Width and height are those
// of the finished texture and must be positive, since the aspect ratio divides by the height.
tw::TextureRef Render(int creative, int width, int height, HouseFraming framing) {
    const Look& look = LookOf(creative);
    Models models;
    models.loco = MakeLocomotiveMesh(look.body);
    models.wagon = look.cargo ? MakeCargoWagonMesh({0.45f, 0.30f, 0.22f, 1})
                              : MakePassengerWagonMesh({0.20f, 0.32f, 0.55f, 1});
    const int sw = width * 2, sh = height * 2;
    Canvas3D canvas(sw, sh);
    const float aspect = float(width) / float(height);

    // Camera per framing: a low three-quarter view of the train coming towards the viewer.
    glm::vec3 eye{0.0f}, target{0.0f};
    float fov = 34.0f, horizon = 0.5f;
    switch (framing) {
        case HouseFraming::Poster:
            eye = {7.5f, 2.2f, 9.5f}, target = {0.0f, 1.3f, -1.5f}, horizon = 0.47f;
            break;
        case HouseFraming::Strip:
            // The angle is vertical, so the strip needs a narrow one: at 384 x 96 the aspect is 4,
            // and 16 degrees upright become about 59 degrees across.
            eye = {12.0f, 1.5f, 1.0f}, target = {0.0f, 1.4f, -4.0f}, fov = 16.0f, horizon = 0.6f;
            break;
        case HouseFraming::Portrait:
            eye = {5.0f, 2.0f, 9.0f}, target = {0.0f, 1.6f, -1.0f}, fov = 48.0f, horizon = 0.42f;
            break;
    }
    canvas.Background(look, horizon);
    // Ignores depth as the background does, so it comes after that and before the meshes. Its
    // centre lies 45 percent of the way down to the horizon.
    canvas.Sun({float(sw) * (look.sun.x > 0 ? 0.78f : 0.2f), float(sh) * horizon * 0.45f}, float(sh) * 0.06f,
               look.sunDisc);

    // View and projection must both be left-handed: that makes w positive in front of the camera,
    // which Draw relies on for its test and its depth.
    const glm::mat4 view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), aspect, 0.3f, 400.0f);
    const glm::mat4 vp = proj * view;

    std::vector<Item> items;
    for (int gx = -6; gx <= 6; ++gx)
        for (int gz = -8; gz <= 4; ++gz)
            items.push_back({&models.ground, glm::translate(glm::mat4(1), glm::vec3(gx * kTilePitch, -0.02f,
                                                                                    gz * kTilePitch))});
    for (int k = -8; k <= 3; ++k)
        items.push_back({&models.track, glm::translate(glm::mat4(1), glm::vec3(0, 0, k * kTilePitch))});
    const float gap = 0.25f;
    items.push_back({&models.loco, glm::mat4(1)});
    // Distance between the centres of locomotive and first wagon: half of each length plus the
    // gap. Later wagons follow at a full wagon length plus the gap.
    float z = -(kLocomotiveLength + kWagonLength) * 0.5f - gap;
    for (int i = 0; i < 4; ++i, z -= kWagonLength + gap)
        items.push_back({&models.wagon, glm::translate(glm::mat4(1), glm::vec3(0, 0, z))});
    for (int i = 0; i < 14; ++i) {
        // Trees stand clear of the view of the train: behind it on the camera's side, anywhere beyond it.
        const float side = (i % 2) ? -1.0f : 1.0f;
        const float tz = (side > 0 ? -14.0f : 12.0f) - float(i) * 6.5f;
        // The remainder spreads the trees sideways by a fixed pattern, so a picture comes out the
        // same each time. Tree 0 stands at x 7, z -14; tree 1 at x -18, z 5.5.
        const float tx = side * (side > 0 ? 7.0f : 17.0f) + side * float((i * 37) % 9);
        items.push_back({i % 3 ? &models.tree0 : &models.tree1,
                         glm::translate(glm::mat4(1), glm::vec3(tx, 0, tz)) *
                             glm::scale(glm::mat4(1), glm::vec3(1.0f + 0.1f * float(i % 4)))});
    }
    for (const Item& it : items) canvas.Draw(it, vp, look);

    auto tex = std::make_shared<tw::Texture>("HouseCreative" + std::to_string(creative), width, height);
    canvas.Resolve(*tex);
    return tex;
}

}  // namespace

const HouseCreative& HouseCreativeText(int creative) {
    static const HouseCreative texts[kHouseCreativeCount] = {
        {"TRACKWRIGHT",
         "Four locomotives, ten passenger lines. Can you keep the timetable?",
         "PLAY NOW",
         {0.20f, 0.68f, 0.25f, 1}},
        {"CARGO EXPRESS",
         "Haul freight through levels 11 to 20. New routes every week!",
         "INSTALL",
         {0.95f, 0.55f, 0.10f, 1}},
        {"BUILD YOUR LINE",
         "Lay rails on a 140-tile grid, set the points and run your trains.",
         "TRY IT FREE",
         {0.15f, 0.55f, 0.85f, 1}},
    };
    return texts[std::clamp(creative, 0, kHouseCreativeCount - 1)];
}

namespace {

using Key = std::tuple<int, int, int, int>;

struct Cache {
    std::mutex mutex;
    // Holds futures and not pictures, so a key can be claimed before its picture exists and later
    // callers wait for it instead of drawing it again.
    std::map<Key, std::shared_future<tw::TextureRef>> pictures;
    std::future<void> warming;
    // Atomic because the worker reads it without taking the mutex.
    std::atomic<bool> stop{false};
    // At exit the warm-up ends after the picture it is drawing.
    ~Cache() {
        // Must be set before the wait, or exit would last until every queued picture was drawn.
        stop = true;
        if (warming.valid()) warming.wait();
    }
};

Cache& Pictures() {
    // Whatever the model builders keep in statics of their own is made here first, on this thread, so
    // that it outlives the cache and the worker that draws with it.
    static const bool builders = [] {
        // Tiny pictures keep this cheap, and going through every creative runs both wagon
        // builders.
        for (int c = 0; c < kHouseCreativeCount; ++c) Render(c, 2, 2, HouseFraming::Poster);
        return true;
    }();
    (void)builders;
    // Function statics are destroyed in reverse order of construction, so the cache, made last,
    // goes first and its destructor waits for the worker.
    static Cache cache;
    return cache;
}

}  // namespace

tw::TextureRef HouseCreativePicture(int creative, int width, int height, HouseFraming framing) {
    Cache& cache = Pictures();
    std::shared_future<tw::TextureRef> picture;
    {
        // Held while a missing picture is drawn, so two callers cannot draw the same key. The
        // worker does not need the lock and carries on meanwhile.
        std::lock_guard lock(cache.mutex);
        const Key key{creative, width, height, int(framing)};
        auto it = cache.pictures.find(key);
        if (it == cache.pictures.end()) {
            std::promise<tw::TextureRef> made;
            made.set_value(Render(creative, std::max(width, 2), std::max(height, 2), framing));
            it = cache.pictures.emplace(key, made.get_future().share()).first;
        }
        picture = it->second;
    }
    // Called after the lock is released, so waiting for one picture does not hold up callers who
    // want another.
    return picture.get();  // waits only for a picture the warm-up is still drawing
}

void WarmHouseCreatives() {
    Cache& cache = Pictures();
    std::lock_guard lock(cache.mutex);
    // Nobody calls get on this future, so it stays valid after the work ends and a second call
    // does nothing.
    if (cache.warming.valid()) return;
    struct Job {
        Key key;
        std::promise<tw::TextureRef> made;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    const struct {
        int w, h;
        HouseFraming framing;
    } sizes[] = {{kPosterSize.x, kPosterSize.y, HouseFraming::Poster},
                 {kStripSize.x, kStripSize.y, HouseFraming::Strip},
                 {kPortraitSize.x, kPortraitSize.y, HouseFraming::Portrait}};
    for (int c = 0; c < kHouseCreativeCount; ++c)
        for (const auto& s : sizes) {
            const Key key{c, s.w, s.h, int(s.framing)};
            // Already drawn on demand; a second entry would be wasted work.
            if (cache.pictures.count(key)) continue;
            jobs->push_back({key, {}});
            // The key enters the map before the worker starts, so a request arriving early finds
            // the future. Moving the promises as the vector grows does not disturb it.
            cache.pictures.emplace(key, jobs->back().made.get_future().share());
        }
    // One worker, drawing one picture after another, so the warm-up never crowds the game's own threads.
    cache.warming = std::async(std::launch::async, [jobs] {
        for (Job& j : *jobs) {
            const auto [c, w, h, f] = j.key;
            // Each promise is fulfilled even when stopping, with null, so that a waiting caller is
            // released and does not get a broken promise error.
            j.made.set_value(Pictures().stop ? nullptr : Render(c, w, h, HouseFraming(f)));
        }
    });
}

}  // namespace game
