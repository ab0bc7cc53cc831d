// expect and until: the expression forms they read, the comparison, and waiting for one to hold.
#include <cmath>

#include "app/console/console_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace app::console {
using namespace tw;
namespace {

// Evaluates the left side of a comparison and tests it, once for Expect, or before the first frame
// and after each later one for Until. Both start with SplitComparison, which fixes where the
// expression ends; Evaluate then fills a Reading from those words, and Compare tests it against
// the joined words after the operator. An expression that cannot be read is an error for Expect
// but only "not yet" for Until.
constexpr double kDefaultUntilTimeout = 600.0;

// A quoted word is never an operator, so "==" in quotes can stand as ordinary text.
bool IsOp(const Word& w) {
    CompareOp op;
    return !w.quoted && ParseCompareOp(w.text, op);
}

}  // namespace

// Quoting the first word switches the keyword forms off; it then goes to the resolver as a name.
bool Console::Impl::Evaluate(const Words& e, Reading& out, std::string& error) {
    if (e.empty()) {
        error = "nothing to read";
        return false;
    }
    const std::string& head = e[0].text;
    if (!e[0].quoted && head == "log-count") {
        if (e.size() != 2) return error = "usage: log-count TEXT", false;
        out = Reading{std::int64_t(LogCountOf(e[1].text)), &TypeOf<int>()};
        return true;
    }
    if (!e[0].quoted && head == "find-count") {
        if (e.size() != 2) return error = "usage: find-count @Tag|~Type|NAME", false;
        std::vector<std::string> paths;
        if (!Matches(e[1], paths, error)) return false;
        out = Reading{std::int64_t(paths.size()), &TypeOf<int>()};
        return true;
    }
    if (!e[0].quoted && head == "prefs") {
        if (e.size() < 2 || e[1].text != "get") return error = "only prefs get reads a value", false;
        return PrefsGet(e, 1, out, error);
    }
    // This really runs the method, so `until call ...` invokes it again at every poll, side
    // effects included.
    if (!e[0].quoted && head == "call") {
        bool returns = false;
        if (!Invoke(e, 1, out, returns, error)) return false;
        if (!returns) return error = e[1].text + " returns no value", false;
        return true;
    }
    if (e.size() != 1) {
        error = "expected one name before the operator, not \"" + JoinWords(e, 0) + "\"";
        return false;
    }
    Place p;
    return resolver.Resolve(head, p, error) && resolver.Read(p, out, error);
}

bool Console::Impl::SplitComparison(const Words& w, std::size_t first, std::size_t& opAt, CompareOp& op,
                                    std::string& error) {
    // The operator sits where the expression's form ends, so that a text such as `contains` can still
    // be the TEXT of log-count; only call takes any number of words and is scanned.
    opAt = std::string::npos;
    // With `expect log-count contains == 2`, first is 1 and opAt becomes 3, leaving `contains` as
    // the text. For call, the first unquoted operator after the target wins, so an argument
    // spelled like one needs quotes.
    if (first < w.size() && !w[first].quoted) {
        const std::string& head = w[first].text;
        if (head == "log-count" || head == "find-count")
            opAt = first + 2;
        else if (head == "prefs")
            opAt = (first + 4 < w.size() && IsOp(w[first + 4])) ? first + 4 : first + 5;
        else if (head == "call")
            for (std::size_t i = first + 2; i < w.size() && opAt == std::string::npos; ++i)
                if (IsOp(w[i])) opAt = i;
    }
    if (opAt == std::string::npos) opAt = first + 1;
    // The size test must come first: `expect log-count X` has three words but puts opAt at 3.
    if (opAt >= w.size() || !IsOp(w[opAt])) {
        error = "expected EXPR OP VALUE with OP one of ==, !=, <, <=, >, >=, ~=, contains";
        return false;
    }
    // Callers leave op unset, so it holds a usable value only once this line has run.
    ParseCompareOp(w[opAt].text, op);
    if (opAt + 1 >= w.size()) {
        error = "expected a value after " + w[opAt].text;
        return false;
    }
    return true;
}

// The returned function captures `this` and must not outlive the Impl.
ObjectLookup Console::Impl::Lookup() {
    return [this](std::string_view text, ObjectId& id) {
        GameObject* g = nullptr;
        Component* c = nullptr;
        std::string ignored;
        if (!resolver.ResolveObject(text, g, c, ignored)) return false;
        id = g->id();
        return true;
    };
}

Outcome Console::Impl::Expect(const Words& w) {
    std::size_t opAt = 0;
    CompareOp op;
    std::string error;
    if (!SplitComparison(w, 1, opAt, op, error)) return Error(error);
    Reading actual;
    if (!Evaluate(Words(w.begin() + 1, w.begin() + long(opAt)), actual, error)) return Error(error);
    bool holds = false;
    if (!Compare(actual, op, JoinWords(w, opAt + 1), Lookup(), holds, error)) return Error(error);
    if (holds) {
        Print("ok");
        return Outcome::Passed;
    }
    Print("FAIL: " + std::to_string(line) + ": " + Format(actual));
    return Outcome::Failed;
}

Outcome Console::Impl::Until(const Words& w) {
    std::size_t opAt = 0;
    CompareOp op;
    std::string error;
    if (!SplitComparison(w, 1, opAt, op, error)) return Error(error);
    // A last number after a value is the timeout: `until x == 3 10`.
    std::size_t valueEnd = w.size();
    double timeout = kDefaultUntilTimeout;
    // A lone number is the value, so `until x == 3` keeps the default timeout. Quote a final
    // number to keep it in a longer value.
    if (w.size() - (opAt + 1) >= 2) {
        if (auto t = ParseDouble(w.back().text); t && !w.back().quoted) {
            // NaN would slip through both range comparisons, hence the isfinite test.
            if (!std::isfinite(*t) || *t < 0 || *t > 1e7)
                return Error("the timeout must be 0 to 1e7 seconds");
            timeout = *t;
            valueEnd = w.size() - 1;
        }
    }
    const std::string expected = JoinWords(w, opAt + 1, valueEnd);
    const Words expr(w.begin() + 1, w.begin() + long(opAt));
    const ObjectLookup lookup = Lookup();

    // An expression that cannot be read yet (an object still to appear) is waited for like a false one.
    std::string last;
    // An unreadable expression is retried next frame, but a failed Compare sets `done` and ends
    // the wait.
    auto holds = [&](bool& done) {
        Reading actual;
        std::string why;
        if (!Evaluate(expr, actual, why)) {
            last = why;
            return false;
        }
        bool result = false;
        if (!Compare(actual, op, expected, lookup, result, why)) {
            error = why;
            done = true;
            return false;
        }
        last = JoinWords(expr, 0) + " is " + Format(actual);
        return result;
    };
    // The small subtraction keeps a product such as 55.00000000000001 from rounding up to 56
    // frames. A timeout of 0 gives no frames, just the first test.
    const std::int64_t limit = Bound(std::int64_t(std::ceil(timeout * FrameRate() - 1e-9)));
    bool broken = false;
    std::int64_t waited = 0;
    bool ok = holds(broken);
    while (!ok && !broken && waited < limit) {
        RunFrame();
        ++waited;
        ok = holds(broken);
    }
    if (broken) return Error(error);
    if (!ok) return Error("timed out after " + FormatDouble(timeout) + " s: " + last);
    // Prints the virtual time waited: 45 frames at 60 per second give 0.75, and a condition that
    // held at once gives 0.
    Print(FormatDouble(double(waited) / FrameRate()));
    return Outcome::Done;
}

}  // namespace app::console
