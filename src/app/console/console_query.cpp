// Console commands that read and change the game: get, set, call, tree, find, find-count, log, log-count.
#include <algorithm>

#include "app/console/console_impl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace app::console {
using namespace tw;
namespace {

// Reads and changes game objects and reads the engine log. Single objects and places go through
// the resolver, while Matches collects paths for find, find-count and the find-count expression.
// Invoke serves both the call command and call expressions: FindCallee picks the component, then
// ChooseOverload picks the method and converts the arguments. LogCmd advances a cursor over the
// log, whereas LogCountOf counts from a fixed start, so printing lines does not alter counts. A
// component type the registry does not know is shown as "?".
std::string TypeName(const Component& c) {
    const TypeInfo* info = TypeRegistry::Get().Of(c);
    return info ? info->name : std::string("?");
}

// Writes a parent before its children, two blanks deeper per level. A child at level 1 might read
// "  Gun [Body, Sprite (disabled)] (inactive)". The inactive mark reflects the object's own flag,
// so a child under an inactive parent is not marked for that reason.
void TreeLines(const GameObject& g, int level, int maxDepth, std::vector<std::string>& out) {
    std::string text(std::size_t(level) * 2, ' ');
    text += g.name;
    std::string comps;
    for (const auto& c : g.components()) {
        comps += (comps.empty() ? "" : ", ") + TypeName(*c);
        if (!c->enabled()) comps += " (disabled)";
    }
    if (!comps.empty()) text += " [" + comps + "]";
    if (!g.activeSelf()) text += " (inactive)";
    out.push_back(std::move(text));
    // The object's line is already out, so depth 0 lists just the top objects; a negative depth
    // means no limit.
    if (maxDepth >= 0 && level >= maxDepth) return;
    for (const Transform* child : g.transform()->children())
        TreeLines(*child->gameObject(), level + 1, maxDepth, out);
}

// The component a call names: the one of the form, else the first of the object with the method.
// False (with the reason) when there is none.
bool FindCallee(GameObject& g, Component* named, const std::string& method, Component*& comp,
                const TypeInfo*& info, std::vector<const MethodDesc*>& methods, std::string& error) {
    // `methods` must arrive empty: a named component of unregistered type leaves it untouched, and
    // the emptiness test below then reports the failure. On success both comp and info are set,
    // which Invoke relies on when it reads info->name.
    comp = nullptr;
    info = nullptr;
    if (named) {
        comp = named;
        info = TypeRegistry::Get().Of(*named);
        if (info) methods = info->FindMethods(method);
    } else {
        // Component order decides: the first one having the method is taken, even if its overloads
        // later reject the arguments.
        for (const auto& c : g.components()) {
            const TypeInfo* t = TypeRegistry::Get().Of(*c);
            if (!t) continue;
            methods = t->FindMethods(method);
            if (!methods.empty()) {
                comp = c.get();
                info = t;
                break;
            }
        }
    }
    if (!methods.empty()) return true;
    error = named ? (info ? info->name : std::string("the component")) + " has no method \"" + method + "\""
                  : ObjectPath(g) + " has no component with a method \"" + method + "\"";
    return false;
}

// The first overload whose parameters the words from `first` on convert to, with the converted values;
// null (with the reason) when none fits.
const MethodDesc* ChooseOverload(const std::vector<const MethodDesc*>& methods, const Resolver& resolver,
                                 const Words& w, std::size_t first, const std::string& qualified,
                                 std::vector<Value>& args, std::string& error) {
    // `first` must not exceed w.size(), or this unsigned subtraction wraps. Invoke ensures it by
    // checking that the target word exists.
    const std::size_t argc = w.size() - first;
    std::string counts, firstError;
    for (const MethodDesc* m : methods) {
        counts += (counts.empty() ? "" : " or ") + std::to_string(m->params.size());
        if (m->params.size() != argc) continue;
        // Each overload converts into its own vector, so one that fails halfway leaves nothing in
        // args.
        std::vector<Value> converted;
        std::string why;
        bool ok = true;
        for (std::size_t i = 0; i < argc && ok; ++i) {
            Value v;
            ok = resolver.Parse(*m->params[i], w[first + i].text, w[first + i].quoted, v, why);
            if (ok)
                converted.push_back(std::move(v));
            else
                why = "argument " + std::to_string(i + 1) + ": " + why;
        }
        if (ok) {
            args = std::move(converted);
            return m;
        }
        if (firstError.empty()) firstError = why;
    }
    // No conversion error means no overload had the right count, as in "Gun.Fire takes 1 or 2
    // arguments, not 3". Otherwise the first failing overload's reason is reported.
    error = firstError.empty() ? qualified + " takes " + counts + " arguments, not " + std::to_string(argc)
                               : qualified + ": " + firstError;
    return nullptr;
}

}  // namespace

// Reads one place directly; the keyword forms that Evaluate knows, such as log-count, do not apply
// here.
Outcome Console::Impl::Get(const Words& w) {
    if (w.size() != 2) return Usage(w);
    Place p;
    Reading r;
    std::string error;
    if (!resolver.Resolve(w[1].text, p, error) || !resolver.Read(p, r, error)) return Error(error);
    Print(Format(r));
    return Outcome::Done;
}

Outcome Console::Impl::Set(const Words& w) {
    if (w.size() < 3) return Usage(w);
    Place p;
    std::string error;
    if (!resolver.Resolve(w[1].text, p, error)) return Error(error);
    // The value is the rest of the line, so "(1, 2, 3)" may span several words. One quoted word
    // marks the whole value as quoted.
    if (!resolver.Write(p, JoinWords(w, 2), AnyQuoted(w, 2), error)) return Error(w[1].text + ": " + error);
    return Outcome::Done;
}

bool Console::Impl::Invoke(const Words& w, std::size_t targetAt, Reading& result, bool& returnsValue,
                           std::string& error) {
    // Both outputs are reset first, so a failed call leaves no earlier result behind.
    returnsValue = false;
    result = Reading{};
    if (w.size() <= targetAt) {
        error = "usage: call OBJ:Type.method [ARG...]";
        return false;
    }
    const std::string& target = w[targetAt].text;
    // Splitting at the last dot turns "Player:Gun.Fire" into the prefix "Player:Gun" and the
    // method "Fire". Either half being empty is refused.
    const std::size_t dot = target.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
        error = "call needs OBJ:Type.method, not \"" + target + "\"";
        return false;
    }
    const std::string method = target.substr(dot + 1);
    const std::string prefix = target.substr(0, dot);
    GameObject* g = nullptr;
    Component* named = nullptr;
    if (!resolver.ResolveObject(prefix, g, named, error)) return false;

    Component* comp = nullptr;
    const TypeInfo* info = nullptr;
    std::vector<const MethodDesc*> methods;
    if (!FindCallee(*g, named, method, comp, info, methods, error)) return false;
    const std::string qualified = info->name + "." + method;
    std::vector<Value> args;
    const MethodDesc* chosen = ChooseOverload(methods, resolver, w, targetAt + 1, qualified, args, error);
    if (!chosen) return false;
    try {
        result.value = chosen->invoke(*comp, args);
    } catch (const std::exception& e) {
        error = qualified + " threw: " + e.what();
        return false;
    }
    // A started timed sequence (an opaque result) and void methods print nothing.
    if (chosen->result && chosen->result->kind != Kind::Opaque && chosen->result->kind != Kind::Void) {
        result.type = chosen->result;
        returnsValue = true;
    }
    return true;
}

// A method without a printable result still counts as done; only a failed Invoke is an error.
Outcome Console::Impl::Call(const Words& w) {
    if (w.size() < 2) return Usage(w);
    Reading r;
    bool returns = false;
    std::string error;
    if (!Invoke(w, 1, r, returns, error)) return Error(error);
    if (returns) Print(Format(r));
    return Outcome::Done;
}

Outcome Console::Impl::Tree(const Words& w) {
    if (w.size() > 3) return Usage(w);
    int depth = -1;
    std::vector<GameObject*> tops;
    std::size_t next = 1;
    if (w.size() >= 2) {
        auto n = ParseInt(w[1].text);
        // A lone unquoted number is a depth, so `tree 2` lists from the roots. Both `tree "2"` and
        // `tree 2 1` look up an object called 2. Clamping comes before the narrowing to int, and a
        // negative lone number becomes 0.
        if (n && w.size() == 2 && !w[1].quoted) {
            depth = int(std::clamp<std::int64_t>(*n, 0, 1000000));
            next = 2;
        } else {
            GameObject* g = nullptr;
            Component* c = nullptr;
            std::string error;
            if (!resolver.ResolveObject(w[1].text, g, c, error)) return Error(error);
            tops.push_back(g);
            next = 2;
        }
    }
    if (next < w.size()) {
        auto n = ParseInt(w[next].text);
        if (!n || *n < 0) return Error("the depth must be a whole number, not \"" + w[next].text + "\"");
        depth = int(std::min<std::int64_t>(*n, 1000000));
    }
    // Empty here means no object was named, since a failed lookup has already returned.
    if (tops.empty())
        for (Transform* t : world.RootTransforms()) tops.push_back(t->gameObject());
    std::vector<std::string> lines;
    for (GameObject* g : tops) TreeLines(*g, 0, depth, lines);
    for (const std::string& l : lines) Print(l);
    return Outcome::Done;
}

// True with no paths means that nothing matched, which find-count reports as 0. False is for a bad
// or empty name, an unknown type or a path that does not resolve.
bool Console::Impl::Matches(const Word& w, std::vector<std::string>& paths, std::string& error) {
    paths.clear();
    const std::string& text = w.text;
    if (text.empty()) {
        error = "name @Tag, ~Type or an object name";
        return false;
    }
    // Quotes only keep blanks together: "@Turn Right" is a tag like @Player.
    if (text[0] == '@') {
        if (text.size() == 1) {
            error = "empty tag";
            return false;
        }
        for (GameObject* g : world.FindGameObjectsWithTag(std::string_view(text).substr(1)))
            paths.push_back(ObjectPath(*g));
        return true;
    }
    if (text[0] == '~') {
        const std::string name = text.substr(1);
        const TypeInfo* type = TypeRegistry::Get().Find(name);
        if (!type) {
            error = "unknown component type \"" + name + "\"";
            return false;
        }
        for (GameObject* g : world.AllObjects()) {
            if (!g->activeInHierarchy()) continue;
            bool first = true;
            // k also counts disabled components, because GetComponent numbers them too. With three
            // on object P and the first disabled, the results are "P" and "P:Name[2]".
            for (int k = 0;; ++k) {
                Component* c = g->GetComponent(*type, k);
                if (!c) break;
                if (!c->enabled()) continue;
                paths.push_back(first ? ObjectPath(*g)
                                      : ObjectPath(*g) + ":" + name + "[" + std::to_string(k) + "]");
                first = false;
            }
        }
        return true;
    }
    if (text[0] == '/') {
        GameObject* g = nullptr;
        Component* c = nullptr;
        if (!resolver.ResolveObject(text, g, c, error)) return false;
        paths.push_back(ObjectPath(*g));
        return true;
    }
    // Plain names must match exactly, and unlike ~Type this form does not filter out inactive
    // objects.
    for (GameObject* g : world.AllObjects())
        if (g->name == text) paths.push_back(ObjectPath(*g));
    return true;
}

Outcome Console::Impl::FindCount(const Words& w) {
    if (w.size() != 2) return Usage(w);
    std::vector<std::string> paths;
    std::string error;
    if (!Matches(w[1], paths, error)) return Error(error);
    Print(std::to_string(paths.size()));
    return Outcome::Done;
}

// Finding nothing prints nothing and is still done, not an error.
Outcome Console::Impl::Find(const Words& w) {
    if (w.size() != 2) return Usage(w);
    std::vector<std::string> paths;
    std::string error;
    if (!Matches(w[1], paths, error)) return Error(error);
    for (const std::string& p : paths) Print(p);
    return Outcome::Done;
}

Outcome Console::Impl::LogCmd(const Words& w) {
    if (w.size() > 2) return Usage(w);
    const std::vector<LogLine>& lines = Log::Lines();
    // The log was cleared under us: start over from its beginning.
    if (logCursor > lines.size()) logCursor = 0;
    // Without a word the filter is empty, and an empty text is found in every line, so all new
    // lines print.
    const std::string filter = w.size() == 2 ? w[1].text : std::string();
    for (std::size_t i = logCursor; i < lines.size(); ++i)
        if (lines[i].text.find(filter) != std::string::npos) Print(lines[i].text);
    // The cursor also passes lines the filter held back, so a later `log` does not show them.
    logCursor = lines.size();
    return Outcome::Done;
}

std::size_t Console::Impl::LogCountOf(std::string_view text) const {
    const std::vector<LogLine>& lines = Log::Lines();
    std::size_t n = 0;
    // If the log has become shorter than logStart, it was cleared, and counting covers all of what
    // it now holds.
    for (std::size_t i = logStart > lines.size() ? 0 : logStart; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) ++n;
    return n;
}

Outcome Console::Impl::LogCount(const Words& w) {
    if (w.size() != 2) return Usage(w);
    Print(std::to_string(LogCountOf(w[1].text)));
    return Outcome::Done;
}

}  // namespace app::console
