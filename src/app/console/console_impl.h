// Private to the console: its state and the commands, spread over console*.cpp by theme.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/console/compare.h"
#include "app/console/console.h"
#include "app/console/line_parser.h"
#include "app/console/resolve.h"

namespace app::console {

using Words = std::vector<Word>;

class Console::Impl {
public:
    Impl(tw::Runtime& runtime, std::ostream& out, ConsoleOptions options);

    Outcome Execute(std::string_view line, int lineNumber);

    // ---- output
    void Print(std::string_view text);
    Outcome Error(std::string reason);
    // "error: usage: ..." with the command's usage line.
    Outcome Usage(const Words& w);

    // ---- frames
    void RunFrame();
    // Runs up to `frames` frames (fewer when the console is bounded).
    void RunFrames(std::int64_t frames);
    std::int64_t Bound(std::int64_t frames) const;
    double FrameRate() const;

    // ---- expressions of get/expect/until: a value form, log-count, find-count, prefs get or call
    bool Evaluate(const Words& expr, Reading& out, std::string& error);
    // Splits "EXPR OP VALUE..." (words from `first`): the operator's position by the expression's form.
    bool SplitComparison(const Words& w, std::size_t first, std::size_t& opAt, CompareOp& op,
                         std::string& error);
    ObjectLookup Lookup();
    bool ResolveObjectWord(const Word& w, tw::GameObject*& object, tw::Component*& component,
                           std::string& error);

    // ---- commands (return the outcome; print their own output)
    Outcome Help(const Words& w);
    Outcome Seed(const Words& w);
    Outcome DataDir(const Words& w);
    Outcome Saved();
    Outcome Prefs(const Words& w);
    Outcome Load(const Words& w);
    Outcome Scenes(const Words& w);
    Outcome Assets(const Words& w);
    Outcome BuildOrder(const Words& w);
    Outcome Wait(const Words& w);
    Outcome Frames(const Words& w);
    Outcome FrameRateCmd(const Words& w);
    Outcome Until(const Words& w);
    Outcome Pointer(const Words& w);
    Outcome Drag(const Words& w);
    Outcome PointerAtPoint(const Words& w);
    Outcome DragAtPoints(const Words& w);
    Outcome Control(const Words& w);
    Outcome Key(const Words& w);
    Outcome Get(const Words& w);
    Outcome Set(const Words& w);
    Outcome Call(const Words& w);
    Outcome Tree(const Words& w);
    Outcome FindCount(const Words& w);
    Outcome Find(const Words& w);
    Outcome LogCmd(const Words& w);
    Outcome LogCount(const Words& w);
    Outcome Expect(const Words& w);
    Outcome Screenshot(const Words& w);
    Outcome Movies(const Words& w);
    Outcome Echo(const Words& w);
    Outcome Drive(const Words& w);
    Outcome Quit(const Words& w);

    // ---- shared pieces
    // Calls OBJ:Type.method with arguments; `result` gets the returned value (empty type for none).
    bool Invoke(const Words& w, std::size_t targetAt, Reading& result, bool& returnsValue,
                std::string& error);
    // Paths of every match of @Tag, ~Type or a plain name.
    bool Matches(const Word& w, std::vector<std::string>& paths, std::string& error);
    bool PrefsGet(const Words& w, std::size_t first, Reading& out, std::string& error);
    std::size_t LogCountOf(std::string_view text) const;

    tw::Runtime& rt;
    tw::World& world;
    std::ostream& out;
    ConsoleOptions options;
    Resolver resolver;
    int passed = 0;
    int failed = 0;
    bool quit = false;
    int line = 0;
    std::size_t logStart = 0;
    std::size_t logCursor = 0;
};

// Joins words from `first` with single blanks (values written over several words, such as "(1, 2, 3)").
std::string JoinWords(const Words& w, std::size_t first, std::size_t end = std::string::npos);
bool AnyQuoted(const Words& w, std::size_t first, std::size_t end = std::string::npos);

}  // namespace app::console
