// Splitting one console line into words.
//
// Words are separated by blanks (space, tab, CR, VT, FF). A double-quoted stretch keeps blanks and `#`
// literally, with `\"` and `\\` as its only escapes (any other backslash stays as written); quoted and
// plain stretches that touch form one word (`a"b c"` is the word `ab c`). A `#` that starts a word begins
// a comment running to the end of the line, except when a digit follows it, so that `load #2` and
// `/Canvas/#1` need no quotes. A `#` inside a word is an ordinary character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app::console {

struct Word {
    std::string text;
    bool quoted = false;  // some part of it was written in quotes (so it is never a keyword or null)
};

// Splits `line` into `words` (cleared first). False with `error` set for an unterminated quote; `words`
// then holds what was read before it. Never throws except std::bad_alloc.
bool ParseLine(std::string_view line, std::vector<Word>& words, std::string& error);

// Writes `text` so that ParseLine reads it back as one word: as is when that is already so, else quoted.
std::string QuoteWord(std::string_view text);

}  // namespace app::console
