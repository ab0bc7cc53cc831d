/*
 * Turns the driving screen of a loaded scene into one Display value. Bind walks the object tree
 * once and stores references to the objects and texts it finds; Read then samples those references
 * each time it is called, without searching again, so a successful Bind has to come first. Label
 * texts go through small parsers that return a fallback instead of failing, so a blank or odd
 * label still yields a complete Display.
 */
#include "app/drive/display_reader.h"

#include <algorithm>
#include <charconv>

#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace app::drive {
using namespace tw;

namespace {

constexpr const char* kDisplay = "/Canvas/DrivingDisplay";
constexpr const char* kDialogs = "/Canvas/Dialogs";

std::string Path(const char* root, const char* rest) {
    return std::string(root) + "/" + rest;
}

// A whole number at the start of `text` (after blanks); `fallback` when there is none.
int LeadingInt(std::string_view text, int fallback) {
    // Only spaces are skipped; a tab or a line break before the number gives the fallback.
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return fallback;
    int value = fallback;
    // Parsing stops at the first character that is no digit, so "350 m" gives 350. A leading minus
    // is accepted, a leading plus is not, and a number too large for int gives the fallback.
    auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    return ec == std::errc() ? value : fallback;
}

bool Shown(const Ref<GameObject>& g) {
    const GameObject* o = g.get();
    return o && o->activeInHierarchy();
}

}  // namespace

GameObject* FindInScene(World& world, std::string_view path) {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    // Without a second slash find returns npos and substr takes everything, so "/Canvas" names the
    // root itself.
    const std::string_view rootName = path.substr(0, path.find('/'));
    for (GameObject* root : world.AllObjects()) {
        if (root->transform()->parent() || root->name != rootName) continue;
        Transform* at = root->transform();
        // The clamp keeps substr from throwing when the path ends here: for "Canvas" the start
        // would be 7 in a text of 6, becomes 6, and the empty rest returns the root.
        std::string_view rest = path.substr(std::min(path.size(), rootName.size() + 1));
        while (at && !rest.empty()) {
            const std::string_view part = rest.substr(0, rest.find('/'));
            Transform* next = nullptr;
            // The first child of that name wins. There is no backtracking into a later sibling of
            // the same name if the path breaks off further down.
            for (Transform* c : at->children())
                if (c->gameObject()->name == part) {
                    next = c;
                    break;
                }
            at = next;
            rest = rest.substr(std::min(rest.size(), part.size() + 1));
        }
        // A null here means that a part of the path was not found below this root; the search goes
        // on with the next root of the same name.
        if (at) return at->gameObject();
    }
    return nullptr;
}

NextStopLabel ParseNextStop(const std::string& text) {
    NextStopLabel label;
    for (auto [prefix, kind] : {std::pair{std::string_view("NEXT STOP "), NextStopLabel::Kind::Stop},
                                std::pair{std::string_view("STATION "), NextStopLabel::Kind::Station}})
        if (text.rfind(prefix, 0) == 0) {
            // "NEXT STOP 350 m" leaves "350 m" after the prefix and gives 350. The -1 marks a
            // missing number, which keeps the label at Kind::None.
            const int metres = LeadingInt(std::string_view(text).substr(prefix.size()), -1);
            if (metres >= 0) label = {kind, metres};
        }
    return label;
}

int ParseCountdown(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return LeadingInt(text, -1);
    const int minutes = LeadingInt(std::string_view(text).substr(0, colon), -1);
    const int seconds = LeadingInt(std::string_view(text).substr(colon + 1), -1);
    // "02:59" gives 2 * 60 + 59 = 179. If either half cannot be read the whole countdown is -1, so
    // half a reading never passes for a time.
    return minutes < 0 || seconds < 0 ? -1 : minutes * 60 + seconds;
}

bool DisplayReader::Find(World& world, const char* path, Ref<GameObject>& out, std::string& error) {
    // The reference is overwritten even when nothing is found, so after a failed Bind the members
    // before the missing one are set and that one is empty.
    out = FindInScene(world, path);
    if (!out) error = std::string("the driving display has no ") + path;
    return bool(out);
}

bool DisplayReader::FindLabel(World& world, const char* path, Label& out, std::string& error) {
    if (!Find(world, path, out.object, error)) return false;
    out.text = out.object->GetComponent<Text>();
    if (!out.text) error = std::string(path) + " has no Text";
    return bool(out.text);
}

bool DisplayReader::Bind(World& world, std::string& error) {
    struct Object {
        const char* root;
        const char* rest;
        Ref<GameObject>* out;
    };
    const Object objects[] = {
        {kDisplay, "gp_1/Accelerator", &throttle_}, {kDisplay, "gp_2/Junction", &lever_},
        {kDisplay, "gp_2/HornButton", &horn_},      {kDisplay, "OpenDoorButton", &openDoor_},
        {kDisplay, "OtherDoorButton", &otherDoor_}, {kDisplay, "TurnRightTutorial", &turnPrompt_},
        {kDisplay, "BrakeTutorial", &brakePrompt_}, {kDialogs, "ObjectiveDialog/Panel/OkButton", &objective_},
        {kDialogs, "LevelComplete", &complete_},    {kDialogs, "RateUs", &rateUs_},
        {kDialogs, "LevelFailed", &failed_},
    };
    // Table order decides which missing object the error names. The temporary string from Path
    // lives until the call returns, which keeps its c_str() valid inside Find.
    for (const Object& o : objects)
        if (!Find(world, Path(o.root, o.rest).c_str(), *o.out, error)) return false;
    struct LabelPath {
        const char* root;
        const char* rest;
        Label* out;
    };
    const LabelPath labels[] = {
        {kDisplay, "SpeedPanel/SpeedText", &speed_},
        {kDisplay, "LimitSign/LimitText", &limit_},
        {kDisplay, "ScorePanel/MileageText", &mileage_},
        {kDisplay, "TimerPanel/TimerText", &timer_},
        {kDisplay, "ScorePanel/ScoreText", &score_},
        {kDisplay, "NextStopPanel/NextStopText", &nextStop_},
        {kDialogs, "LevelFailed/Panel/Reason", &failReason_},
    };
    for (const LabelPath& t : labels)
        if (!FindLabel(world, Path(t.root, t.rest).c_str(), *t.out, error)) return false;
    return true;
}

std::string DisplayReader::TextOf(const Label& l) {
    const tw::Text* t = l.text.get();
    // A lost Text reads as an empty string, which the parsers turn into their fallbacks.
    return t ? t->text : std::string();
}

Display DisplayReader::Read() const {
    Display d;
    d.driving = Shown(throttle_);
    d.leverShown = Shown(lever_);
    d.speed = LeadingInt(TextOf(speed_), 0);
    // The fallback is the default limit of Display, so an unreadable sign counts as 30 and not as
    // 0.
    d.limit = LeadingInt(TextOf(limit_), d.limit);
    d.mileage = LeadingInt(TextOf(mileage_), 0);
    d.timeLeft = ParseCountdown(TextOf(timer_));
    d.score = LeadingInt(TextOf(score_), 0);
    d.next = ParseNextStop(TextOf(nextStop_));
    d.objective = Shown(objective_);
    d.openDoor = Shown(openDoor_);
    d.otherDoor = Shown(otherDoor_);
    d.turnPrompt = Shown(turnPrompt_);
    d.brakePrompt = Shown(brakePrompt_);
    // The prompt needs a visible horn whose Animator is enabled; in every other case hornPrompt
    // keeps its default, false.
    if (const GameObject* h = horn_.get(); h && h->activeInHierarchy())
        if (const auto* pulse = h->GetComponent<Animator>()) d.hornPrompt = pulse->enabled();
    d.complete = Shown(complete_) || Shown(rateUs_);
    d.failed = Shown(failed_);
    // The reason is copied only while the dialog is up, so failReason stays empty otherwise,
    // whatever text the hidden label holds.
    if (d.failed) d.failReason = TextOf(failReason_);
    return d;
}

}  // namespace app::drive
