/*
 * Splits a console line into words in one left-to-right scan, and quotes a text so that the same
 * scan gives it back. QuoteWord repeats ParseLine's rules on blanks, quotes and comments, so a
 * change to one side must be made in the other.
 */
#include "app/console/line_parser.h"

namespace app::console {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool StartsComment(std::string_view line, std::size_t i) {
    return line[i] == '#' && (i + 1 >= line.size() || !IsDigit(line[i + 1]));
}

}  // namespace

bool ParseLine(std::string_view line, std::vector<Word>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n || StartsComment(line, i)) return true;
        Word w;
        // Comments are not looked for inside this loop, so `a#b` stays one word.
        while (i < n && !IsBlank(line[i])) {
            if (line[i] != '"') {
                w.text += line[i++];
                continue;
            }
            // Set even when nothing lies between the quotes, so `""` yields an empty word instead
            // of no word.
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    w.text += line[i + 1];
                    i += 2;
                    continue;
                }
                w.text += c;
                ++i;
            }
            if (!closed) {
                // The unfinished word is kept too: `say "ab` leaves `say` and `ab`.
                words.push_back(std::move(w));
                error = "unterminated quote";
                return false;
            }
        }
        words.push_back(std::move(w));
    }
}

std::string QuoteWord(std::string_view text) {
    bool plain = !text.empty() && !(text[0] == '#' && (text.size() == 1 || !IsDigit(text[1])));
    for (char c : text)
        if (IsBlank(c) || c == '"') plain = false;
    // A backslash alone needs no quotes, since ParseLine copies it literally outside them.
    if (plain) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace app::console
