/*
 * Table-driven checks that ParseLine turns one console line into words and that QuoteWord is its
 * inverse for a single word. Each case starts with empty outputs, calls the parser, then compares
 * word texts, quoted flags or the error text. Texts strips the flags, so the split table says
 * nothing about quoting; a separate test covers that.
 */
#include "app/console/line_parser.h"

#include <gtest/gtest.h>

namespace app::console {
namespace {

std::vector<std::string> Texts(const std::vector<Word>& words) {
    std::vector<std::string> out;
    for (const Word& w : words) out.push_back(w.text);
    return out;
}

struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(LineParser, SplitsQuotesEscapesAndComments) {
    // A # opens a comment only at the start of a word and when a space or the line's end follows.
    // So "load #2" and "a#b" keep theirs, while the last case is cut at "# x".
    const SplitCase cases[] = {
        {"", {}},
        {"   \t  ", {}},
        {"get /A/B.name", {"get", "/A/B.name"}},
        {"  wait\t2  ", {"wait", "2"}},
        {"# a comment line", {}},
        {"get x # trailing comment", {"get", "x"}},
        {"get x #", {"get", "x"}},
        {"click \"/Canvas/node (3)\"", {"click", "/Canvas/node (3)"}},
        {R"(type /F "say \"hi\"")", {"type", "/F", "say \"hi\""}},
        {R"(type /F "back\\slash")", {"type", "/F", "back\\slash"}},
        {R"(type /F "keep \n as is")", {"type", "/F", "keep \\n as is"}},
        {"get \"a # not a comment\"", {"get", "a # not a comment"}},
        {"get /A\"b c\"d", {"get", "/Ab cd"}},
        {"set x \"\"", {"set", "x", ""}},
        {"load #2", {"load", "#2"}},
        {"get /Canvas/#1.name", {"get", "/Canvas/#1.name"}},
        {"get a#b", {"get", "a#b"}},
        {"#1 is a load index, # x is not", {"#1", "is", "a", "load", "index,"}},
    };
    for (const SplitCase& c : cases) {
        std::vector<Word> words;
        std::string error;
        EXPECT_TRUE(ParseLine(c.line, words, error)) << c.line;
        EXPECT_EQ(Texts(words), c.words) << c.line;
    }
}

TEST(LineParser, MarksQuotedWords) {
    std::vector<Word> words;
    std::string error;
    ASSERT_TRUE(ParseLine("expect x == \"null\" null", words, error));
    ASSERT_EQ(words.size(), 5u);
    EXPECT_FALSE(words[2].quoted);
    EXPECT_TRUE(words[3].quoted);
    // Both words read null; only the flag tells the string from the bare word.
    EXPECT_FALSE(words[4].quoted);
}

TEST(LineParser, RejectsUnterminatedQuote) {
    // In the third line the backslash escapes the last quote, so the word stays open.
    for (const char* line : {"get \"abc", "\"", "type /F \"a\\\"", "get a\"b"}) {
        std::vector<Word> words;
        std::string error;
        EXPECT_FALSE(ParseLine(line, words, error)) << line;
        EXPECT_EQ(error, "unterminated quote") << line;
    }
}

TEST(LineParser, QuoteWordReadsBack) {
    // Unquoted, the empty text would give no word and the tab would split its text in two.
    for (const char* text :
         {"plain", "two words", "", "#hash", "#1", "say \"hi\"", "back\\slash", "tab\there"}) {
        std::vector<Word> words;
        std::string error;
        ASSERT_TRUE(ParseLine(QuoteWord(text), words, error)) << text;
        ASSERT_EQ(words.size(), 1u) << text;
        EXPECT_EQ(words[0].text, text);
    }
    EXPECT_EQ(QuoteWord("plain"), "plain");
}

}  // namespace
}  // namespace app::console
