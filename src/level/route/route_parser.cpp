// The route description parser: one statement per line, words and key=value pairs, "#" comments.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "content/models/station_style_models.h"
#include "level/route/route_description.h"

namespace game::route {
namespace {

// Track-side item kinds that may be written bare; any other kind is written "item KIND ...".
const std::set<std::string, std::less<>> kItemWords = {
    "board",  "signal", "crossing",   "tutorial", "ambient",  "windmill", "blinkingBoard", "trees",
    "houses", "lake",   "hill",       "camera",   "hardstop", "road",     "harbour",       "yard",
    "town",   "church", "lighthouse", "windfarm", "rocks",    "cutting",  "bridge"};

// Line() refuses longer input before any of it is split, so one huge line costs a single error.
// The error text spells the limit out as 4096, so both must change together.
constexpr std::size_t kMaxLineLength = 4096;

// One token pair of a statement, in written order: `curve left 30 radius=400` gives three words
// with empty keys (curve, left, 30) and one with key radius and value 400. Split() later sorts
// them by whether the key is empty.
struct Word {
    std::string key;  // empty for a positional word
    std::string value;
};

// Accepts the text only if strtod uses all of it: "12" passes, while "12m" stops at the m and
// fails. strtod also reads "nan" and "inf", and overflows "1e999" to infinity; isfinite turns
// these away, which matters because a NaN would slip through the range test in Number(). `out` is
// left alone on failure.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end != begin + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Builds route_ statement by statement and writes errors into the caller's result. Line() must be
// called for the lines in order, because pieces and items take their position from what came
// before, and Finish() once at the end. It holds a view of the file name and a reference to the
// result, so both must outlive it.
class Parser {
public:
    Parser(std::string_view file, RouteParseResult& result) : file_(file), result_(result) {
        route_.file = std::string(file);
    }

    // Handles one line without its line break. A mistake is recorded and ends only this line, so
    // later lines are still parsed and one run can report many errors. Blank and comment-only
    // lines give no words and are passed over.
    void Line(std::string_view raw, int line) {
        line_ = line;
        if (raw.size() > kMaxLineLength) return Error("line is longer than 4096 characters");
        std::vector<Word> words;
        if (!Tokenize(raw, words)) return;
        if (words.empty()) return;
        if (!words[0].key.empty())
            return Error("a statement starts with a word, not '" + words[0].key + "='");
        Statement(words);
    }

    // Checks what can only be known once all lines are read, then hands the route over. Line
    // number 0 marks errors that belong to the route as a whole.
    void Finish() {
        line_ = 0;
        if (!sawLevel_) Error("no 'level' statement");
        if (!sawMode_) Error("no 'mode' statement (passenger or cargo)");
        if (!sawCountdown_) Error("no 'countdown' statement");
        if (route_.pieces.empty() || route_.pieces.front().kind != PieceKind::Station)
            Error("the route must begin with a 'station' piece");
        if (route_.pieces.empty() || route_.pieces.back().kind != PieceKind::Final)
            Error("the route must end with a 'final' piece");
        if (finalCount_ > 1) Error("the route has more than one 'final' piece");
        if (stationCount_ > 1) Error("the route has more than one opening 'station'");
        if (junctionCount_ == 0) Error("the route has no junction");
        // The permitted styles depend on the mode, and `mode` may be written after the platforms,
        // so styles are checked here and not in PlatformPiece(). line_ is set back to each piece's
        // own line so that the error points at it.
        for (const TrackPiece& p : route_.pieces) {
            if (!p.params.Has("style")) continue;
            line_ = p.line;
            if (StationStyleNamed(p.params.Text("style"), route_.cargo) < 0)
                Error(std::string("style must be ") + StationStyleNames(route_.cargo) + " on a " +
                      (route_.cargo ? "cargo" : "passenger") + " level, not '" + p.params.Text("style") +
                      "'");
        }
        // The remaining checks concern the whole route again, not the last styled piece.
        line_ = 0;
        // Rain falls only from an overcast sky: water brings the rain, `weather` may say so too.
        if (route_.water && sawWeather_ && route_.weather != Weather::Rain &&
            route_.weather != Weather::Overcast)
            Error("'water yes' means rain, which falls only under 'weather rain' (or overcast)");
        if (route_.weather == Weather::Rain || (route_.water && route_.weather == Weather::Overcast))
            route_.water = true;
        // Water and weather leave here in agreement: `water yes` alone, or with `weather
        // overcast`, ends as Rain, and `weather rain` alone has turned water on just above.
        if (route_.water) route_.weather = Weather::Rain;
        // The route is moved out only when there are no errors at all, so a caller never receives
        // a half-valid one. After this the parser's own route_ is spent.
        if (result_.errors.empty()) result_.route = std::move(route_);
    }

private:
    // Copies the file name into the error, so the errors stay valid after the view and the parser
    // are gone. The line is whatever line_ holds at the time, which is why Finish() sets it by
    // hand.
    void Error(const std::string& message) { result_.errors.push_back({std::string(file_), line_, message}); }

    // Cuts a line into words, joining key, '=' and value into one. It returns false after
    // recording an error, and the caller then drops the whole line. The '=' must touch both sides:
    // in `radius =400` the word radius stands alone and the '=' that follows has no key.
    bool Tokenize(std::string_view s, std::vector<Word>& out) {
        std::size_t i = 0;
        while (i < s.size()) {
            // isspace is undefined for negative values, which plain char can give for non-ASCII
            // bytes such as UTF-8 letters in a station name.
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '#') break;
            if (std::isspace(c)) {
                ++i;
                continue;
            }
            Word w;
            std::string text;
            bool quoted = false;
            if (!ReadToken(s, i, text, quoted)) return false;
            // Only an unquoted word can be a key. After a quoted text the '=' is left in place,
            // and the next round reports it as an '=' without a key.
            if (!quoted && i < s.size() && s[i] == '=') {
                ++i;
                w.key = text;
                if (w.key.empty()) {
                    Error("'=' without a key");
                    return false;
                }
                bool q2 = false;
                if (i >= s.size() || std::isspace(static_cast<unsigned char>(s[i]))) {
                    Error("'" + w.key + "=' has no value");
                    return false;
                }
                if (!ReadToken(s, i, w.value, q2)) return false;
            } else {
                w.value = text;
            }
            out.push_back(std::move(w));
        }
        return true;
    }

    // One word or one double-quoted text; stops at space, '=' (unquoted) or a comment.
    bool ReadToken(std::string_view s, std::size_t& i, std::string& out, bool& quoted) {
        // Inside quotes, spaces, '=' and '#' are plain text, so "Mill #2" survives whole. There is
        // no escape sequence: the next quote always closes the text. `i` ends just past it.
        if (s[i] == '"') {
            quoted = true;
            std::size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) {
                Error("a quoted text is not closed");
                return false;
            }
            out = std::string(s.substr(i + 1, close - i - 1));
            i = close + 1;
            return true;
        }
        std::size_t start = i;
        // May stop at once and give an empty word when the text starts with '='; Tokenize() relies
        // on that to notice a missing key.
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '=' &&
               s[i] != '#' && s[i] != '"')
            ++i;
        out = std::string(s.substr(start, i - start));
        if (i < s.size() && s[i] == '"') {
            Error("a quote inside a word");
            return false;
        }
        return true;
    }

    // Splits words into positional values and named parameters; a key given twice is an error.
    bool Split(const std::vector<Word>& words, std::vector<std::string>& positional, RouteParams& params) {
        // Starts at 1 because word 0 is the statement's own name. Positional values keep their
        // order, while named ones may stand anywhere between them: `curve left radius=400 30`
        // reads the same as with radius last.
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i].key.empty()) {
                positional.push_back(words[i].value);
            } else if (!params.values.emplace(words[i].key, words[i].value).second) {
                Error("'" + words[i].key + "' is given twice");
                return false;
            }
        }
        return true;
    }

    // Parses and range-checks, both bounds included. `out` has already been overwritten when the
    // range test fails, so callers must use it only when this returns true.
    bool Number(const std::string& what, const std::string& text, double lo, double hi, double& out) {
        if (!ParseNumber(text, out)) {
            Error(what + " must be a number, not '" + text + "'");
            return false;
        }
        if (out < lo || out > hi) {
            std::ostringstream m;
            m << what << " must be between " << lo << " and " << hi << ", not " << text;
            Error(m.str());
            return false;
        }
        return true;
    }

    // A named number with a default; false (and an error) when present but bad.
    bool Named(const RouteParams& p, const std::string& key, double lo, double hi, double fallback,
               double& out) {
        // The fallback is taken as it is, without the range check, so a default has to lie within
        // its own limits.
        if (!p.Has(key)) {
            out = fallback;
            return true;
        }
        return Number(key, p.Text(key), lo, hi, out);
    }

    // Besides reporting a wrong count, this is what makes pos[0] and pos[1] valid to read. Callers
    // put it first in their || chains, so that short-circuiting keeps the later tests off missing
    // values.
    bool Positionals(const std::string& word, const std::vector<std::string>& pos, std::size_t min,
                     std::size_t max) {
        if (pos.size() < min || pos.size() > max) {
            std::ostringstream m;
            m << "'" << word << "' takes ";
            if (min == max)
                m << min;
            else
                m << min << " to " << max;
            m << " value" << (max == 1 ? "" : "s") << " before its named ones, not " << pos.size();
            Error(m.str());
            return false;
        }
        return true;
    }

    // `text` as the index of one of four words; false (and an error listing them) for any other.
    bool OneOf(const std::string& what, const std::string& text, const char* const (&words)[4], int& out) {
        // The reference-to-array parameter fixes the list at four words; lists of five, such as
        // the countries, have loops of their own in Setting().
        for (int i = 0; i < 4; ++i)
            if (text == words[i]) {
                out = i;
                return true;
            }
        Error(what + " must be " + words[0] + ", " + words[1] + ", " + words[2] + " or " + words[3] +
              ", not '" + text + "'");
        return false;
    }

    bool SideWord(const std::string& text, Side& out) {
        if (text == "left") {
            out = Side::Left;
            return true;
        }
        if (text == "right") {
            out = Side::Right;
            return true;
        }
        Error("side must be 'left' or 'right', not '" + text + "'");
        return false;
    }

    // Offers the statement to the settings, then to the track pieces, then to the items. Line()
    // has made sure that word 0 is positional, so its value is the statement's name.
    void Statement(const std::vector<Word>& words) {
        const std::string& w = words[0].value;
        std::vector<std::string> pos;
        RouteParams params;
        if (!Split(words, pos, params)) return;
        // True here means the word was recognised, not that the statement was good; a bad one has
        // already recorded its error. Returning false after an error would add a misleading
        // "unknown statement" to it.
        if (Setting(w, pos, params) || TrackStatement(w, pos, params)) return;
        if (w == "item" || kItemWords.count(w)) {
            RouteItem item;
            if (w == "item") {
                if (pos.empty()) return Error("'item' needs a kind");
                // `item signal at=5` and `signal at=5` give the same item. The kind after `item`
                // is not compared with any list here, so a new kind can be written without adding
                // it to kItemWords.
                item.kind = pos[0];
                pos.erase(pos.begin());
            } else {
                item.kind = w;
            }
            if (!pos.empty()) return Error("'" + item.kind + "' takes named values only (key=value)");
            ItemCommon(item, params);
        } else {
            Error("unknown statement '" + w + "'");
        }
    }

    // The level's settings (level, mode, countdown, water, sun, time, weather, seed, name, objective); false
    // for any other word.
    bool Setting(const std::string& w, const std::vector<std::string>& pos, const RouteParams& params) {
        // Scratch value for Number() in the branches below. A setting is stored only after its
        // checks pass, and a setting given again replaces the earlier one.
        double v = 0;
        if (w == "level") {
            if (!Positionals(w, pos, 1, 1) || !Number("level", pos[0], 1, 99, v)) return true;
            if (v != std::floor(v)) return Fail("level must be a whole number");
            route_.level = int(v);
            // Set only for a valid statement, so a bad `level` line gets its own error and is also
            // counted as absent in Finish(). The mode and countdown flags work alike.
            sawLevel_ = true;
        } else if (w == "mode") {
            if (!Positionals(w, pos, 1, 1)) return true;
            if (pos[0] != "passenger" && pos[0] != "cargo")
                return Fail("mode must be 'passenger' or 'cargo', not '" + pos[0] + "'");
            route_.cargo = pos[0] == "cargo";
            sawMode_ = true;
        } else if (w == "countdown") {
            if (!Positionals(w, pos, 1, 1) || !Number("countdown", pos[0], 10, 3600, v)) return true;
            route_.countdown = float(v);
            sawCountdown_ = true;
        } else if (w == "water") {
            if (!Positionals(w, pos, 1, 1)) return true;
            if (pos[0] != "yes" && pos[0] != "no") return Fail("water must be 'yes' or 'no'");
            route_.water = pos[0] == "yes";
        } else if (w == "sun") {
            SunStatement(w, pos, params);
        } else if (w == "time") {
            // The index found is cast straight to TimeOfDay, so these words must stay in the order
            // of its enumerators. The same holds for the country, view and weather lists below.
            static const char* const kTimes[] = {"day", "dawn", "evening", "night"};
            int k = 0;
            if (!Positionals(w, pos, 1, 1) || !OneOf("time", pos[0], kTimes, k)) return true;
            route_.time = TimeOfDay(k);
        } else if (w == "country") {
            static const char* const kCountries[] = {"farmland", "moor", "mountain", "town", "industrial"};
            if (!Positionals(w, pos, 1, 1)) return true;
            int k = 0;
            while (k < 5 && pos[0] != kCountries[k]) ++k;
            // k reaches 5 only when no word matched, and the test k < 5 keeps the loop from
            // reading past the list. A sixth country needs the word added and both fives raised.
            if (k == 5)
                return Fail("country must be farmland, moor, mountain, town or industrial, not '" + pos[0] +
                            "'");
            route_.country = Country(k);
        } else if (w == "opening") {
            static const char* const kViews[] = {"platform", "aerial", "front", "field", "behind"};
            if (!Positionals(w, pos, 0, 0)) return true;
            const std::string view = params.Text("view", "platform");
            int k = 0;
            while (k < 5 && view != kViews[k]) ++k;
            if (k == 5)
                return Fail("view must be platform, aerial, front, field or behind, not '" + view + "'");
            route_.opening = OpeningView(k);
        } else if (w == "weather") {
            static const char* const kWeathers[] = {"clear", "overcast", "rain", "fog"};
            int k = 0;
            if (!Positionals(w, pos, 1, 1) || !OneOf("weather", pos[0], kWeathers, k)) return true;
            route_.weather = Weather(k);
            // Lets Finish() tell a weather that was asked for from the default, so `water yes`
            // clashes only with a written `weather clear` or `weather fog`.
            sawWeather_ = true;
        } else if (w == "seed") {
            if (!Positionals(w, pos, 1, 1) || !Number("seed", pos[0], 0, 1e9, v)) return true;
            route_.seed = int(v);
        } else if (w == "name" || w == "objective") {
            if (!Positionals(w, pos, 1, 1)) return true;
            (w == "name" ? route_.name : route_.objective) = pos[0];
        } else {
            // Not a setting, and nothing was recorded, so Statement() can go on to
            // TrackStatement().
            return false;
        }
        return true;
    }

    // A track piece; false for any other word.
    bool TrackStatement(const std::string& w, const std::vector<std::string>& pos,
                        const RouteParams& params) {
        double v = 0;
        if (w == "station" || w == "stop" || w == "final") {
            PlatformPiece(w, pos, params);
        } else if (w == "straight") {
            // The piece is made before its values are checked, but joins route_.pieces only at the
            // end of the branch. A statement that fails midway adds no piece.
            TrackPiece p = Piece(PieceKind::Straight, params);
            if (!Positionals(w, pos, 1, 1) || !Number("length", pos[0], 1, 5000, v)) return true;
            p.length = float(v);
            route_.pieces.push_back(std::move(p));
        } else if (w == "curve") {
            TrackPiece p = Piece(PieceKind::Curve, params);
            if (!Positionals(w, pos, 2, 2) || !SideWord(pos[0], p.side) ||
                !Number("angle", pos[1], 1, 180, v))
                return true;
            p.angle = float(v);
            double r = 0;
            if (!params.Has("radius")) return Fail("'curve' needs radius=metres");
            if (!Number("radius", params.Text("radius"), 60, 5000, r)) return true;
            p.radius = float(r);
            route_.pieces.push_back(std::move(p));
        } else if (w == "grade") {
            TrackPiece p = Piece(PieceKind::Grade, params);
            if (!Positionals(w, pos, 1, 1) || !Number("rise", pos[0], -100, 100, v)) return true;
            double len = 0;
            // Named() would quietly take a default for an absent key, so a required one is tested
            // with Has() first. The curve's radius is handled the same way.
            if (!params.Has("length")) return Fail("'grade' needs length=metres");
            if (!Number("length", params.Text("length"), 20, 5000, len)) return true;
            // The sign does not matter: `grade -3 length=60` is 0.05 and passes, `grade 3
            // length=40` is 0.075 and is refused. The length is at least 20 by now, so the
            // division is sound.
            if (std::abs(v) / len > 0.06)
                return Fail("a grade steeper than 6 in 100 is too steep for a train");
            p.rise = float(v);
            p.length = float(len);
            route_.pieces.push_back(std::move(p));
        } else if (w == "junction") {
            TrackPiece p = Piece(PieceKind::Junction, params);
            if (!Positionals(w, pos, 0, 0)) return true;
            std::string c = params.Text("correct");
            if (c == "left")
                p.correct = Choice::Left;
            else if (c == "right")
                p.correct = Choice::Right;
            else if (c == "straight")
                p.correct = Choice::Straight;
            else
                return Fail("'junction' needs correct=left, straight or right");
            double metres = 0;
            if (!Named(params, "wrong", 20, 400, kDefaultWrongLeg, metres)) return true;
            // A junction has no length or radius of its own, so it borrows these fields: length
            // carries the metres of the wrong branch, and radius, below, the metres before the
            // split at which the warning is announced. Code that reads them must look at the kind
            // first.
            p.length = float(metres);
            if (!Named(params, "announce", 100, 1500, kDefaultAnnounce, metres)) return true;
            p.radius = float(metres);
            ++junctionCount_;
            route_.pieces.push_back(std::move(p));
        } else {
            return false;
        }
        return true;
    }

    // An error for the statement, which is then handled.
    bool Fail(const std::string& message) {
        Error(message);
        return true;
    }

    // Common start of every piece, stamped with its line for later errors such as the style check
    // in Finish(). The complaint about track after the final station comes once per route, however
    // many pieces follow, and the piece is still returned so that its own values are checked too.
    TrackPiece Piece(PieceKind kind, const RouteParams& params) {
        if (!route_.pieces.empty() && route_.pieces.back().kind == PieceKind::Final && !afterFinalReported_) {
            afterFinalReported_ = true;
            Error("no track can follow the 'final' station");
        }
        TrackPiece p;
        p.kind = kind;
        p.line = line_;
        p.params = params;
        return p;
    }

    void PlatformPiece(const std::string& w, const std::vector<std::string>& pos, const RouteParams& params) {
        PieceKind kind = w == "station" ? PieceKind::Station
                         : w == "stop"  ? PieceKind::Stop
                                        : PieceKind::Final;
        TrackPiece p = Piece(kind, params);
        if (!Positionals(w, pos, 1, 1)) return;
        p.name = pos[0];
        double len = 0;
        // With no length given, a final station is 100 metres long and the other platforms 80.
        if (!Named(params, "length", 70, 400, kind == PieceKind::Final ? 100 : 80, len)) return;
        p.length = float(len);
        if (kind == PieceKind::Station) {
            // The piece has not been added yet, so an empty list means this station really comes
            // first. Items written before it do not count as pieces.
            if (!route_.pieces.empty()) return Error("the opening 'station' must be the first piece");
            ++stationCount_;
            double boarding = 0;
            if (!Named(params, "boarding", 0.5, 30, 4, boarding)) return;
            route_.boardingSeconds = float(boarding);
        } else if (params.Has("slot")) {
            double slot = 0;
            if (kind != PieceKind::Stop) return Error("only a 'stop' has a slot");
            if (!Number("slot", params.Text("slot"), 0, 99, slot)) return;
            if (slot != std::floor(slot)) return Error("slot must be a whole number");
            // A slot that is already set stays: a later stop's slot is checked but does not
            // replace it.
            if (!route_.stopSlot) route_.stopSlot = int(slot);
        }
        if (kind == PieceKind::Final) ++finalCount_;
        route_.pieces.push_back(std::move(p));
    }

    void SunStatement(const std::string& w, const std::vector<std::string>& pos, const RouteParams& params) {
        if (!Positionals(w, pos, 0, 0)) return;
        // Both angles are required. Without this test Named() would take 0 for the missing one and
        // light the level from an unintended direction.
        if (!params.Has("pitch") || !params.Has("yaw"))
            return Error("'sun' needs pitch=degrees and yaw=degrees");
        double pitch = 0, yaw = 0;
        if (!Named(params, "pitch", -90, 90, 0, pitch) || !Named(params, "yaw", -360, 360, 0, yaw)) return;
        route_.sun = SunAngles{float(pitch), float(yaw)};
    }

    void ItemCommon(RouteItem& item, const RouteParams& params) {
        item.line = line_;
        // The number of pieces so far ties the item to its place in the text: after a station and
        // one straight it is 2, the same count that indexes RouteLayout::pieceEnd. Moving an item
        // line past a track line therefore changes what it is attached to.
        item.afterPiece = int(route_.pieces.size());
        // All named values are kept as text, including those read below, so keys that mean
        // something only to one kind of item pass through unchecked.
        item.params = params;
        double v = 0;
        if (!Named(params, "at", -5000, 5000, 0, v)) return;
        item.at = float(v);
        // Side and offset are written only when given, so otherwise the item keeps its own
        // defaults and no left or 0 is invented for it.
        if (params.Has("side")) {
            Side s;
            if (!SideWord(params.Text("side"), s)) return;
            item.side = s;
        }
        if (params.Has("offset")) {
            if (!Named(params, "offset", 0, 2000, 0, v)) return;
            item.offset = float(v);
        }
        if (item.kind == "board") {
            if (!params.Has("limit")) return Error("'board' needs limit=speed");
            // Only a check: v is dropped, and the limit stays in item.params as text.
            if (!Named(params, "limit", 0, 300, 0, v)) return;
        }
        route_.items.push_back(std::move(item));
    }

    std::string_view file_;
    RouteParseResult& result_;
    RouteDescription route_;
    int line_ = 0;
    bool sawLevel_ = false, sawMode_ = false, sawCountdown_ = false, sawWeather_ = false;
    int stationCount_ = 0, finalCount_ = 0, junctionCount_ = 0;
    bool afterFinalReported_ = false;
};

}  // namespace

std::string RouteParams::Text(std::string_view key, std::string fallback) const {
    auto it = values.find(std::string(key));
    return it == values.end() ? fallback : it->second;
}

// Never reports anything: a missing key and a text that is not a number, such as "12m", both give
// the fallback. Range checks belong to the parser, so a value it did not check can be any finite
// number here.
double RouteParams::Number(std::string_view key, double fallback) const {
    double v = 0;
    return ParseNumber(Text(key), v) ? v : fallback;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view ChoiceTag(Choice c) {
    switch (c) {
        case Choice::Left:
            return "Turn Left";
        case Choice::Right:
            return "Turn Right";
        default:
            return "Straight";
    }
}

std::string RouteError::ToString() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

// Feeds the text to the parser line by line, numbering from 1, then lets it finish. The result
// holds copies, so neither `text` nor `file` is needed afterwards.
RouteParseResult ParseRoute(std::string_view text, std::string_view file) {
    RouteParseResult result;
    Parser parser(file, result);
    int line = 0;
    std::size_t start = 0;
    // With <= the piece after the last line break is handled too, even when empty. For "a\nb" the
    // lines start at 0 and 2; the last end is 3, so start becomes 4 and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(start, end - start);
        // Files with Windows line ends parse the same as others; the file is read in binary, so
        // the '\r' is still there.
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        parser.Line(l, ++line);
        if (result.errors.size() >= 50) break;  // a file of garbage says enough in fifty lines
        start = end + 1;
    }
    // When the limit was reached the closing checks are skipped: the rest of the text was not
    // read, so "no junction" and the like could be untrue.
    if (result.errors.size() < 50) parser.Finish();
    return result;
}

RouteParseResult ParseRouteFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RouteParseResult r;
        r.errors.push_back({path, 0, "cannot read the file"});
        return r;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return ParseRoute(s.str(), path);
}

}  // namespace game::route
