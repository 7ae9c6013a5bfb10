#include "data/StringSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> utf8(const std::vector<String> &pieces)
{
    std::vector<std::string> out;
    for (const String &piece : pieces)
        out.push_back(ToUtf8(piece));
    return out;
}

struct Case {
    const char *text;
    const char *separator;
    const char *openQuote;
    const char *closeQuote;
    std::vector<std::string> pieces;
};

} // namespace

TEST(StringSplitTest, SplitString)
{
    const Case cases[] = {
        {"a,,b", ",", "", "", {"a", "", "b"}},      // an empty piece between separators counts
        {"a,b,", ",", "", "", {"a", "b"}},          // a trailing empty piece does not
        {",a", ",", "", "", {"", "a"}},
        {"", ",", "", "", {}},
        {"a::b::c", "::", "", "", {"a", "b", "c"}},
        {"ab:", "::", "", "", {"ab:"}},             // a separator cut off by the end
        {"a:::b", "::", "", "", {"a", ":b"}},
        {"abc", "", "", "", {"abc"}},               // an empty separator never matches
        {"\"x,y\",z", ",", "\"", "\"", {"x,y", "z"}},
        {"[a|b]|c", "|", "[", "]", {"a|b", "c"}},
        {"[a]]|b", "|", "[", "]", {"a", "b"}},       // a stray closing quote is dropped
        {"\"x,y\"", ",", "\"", "", {"x", "y\""}},  // one empty quote: separators everywhere
        {"a  b ", " ", "", "", {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8(SplitString(FromUtf8(c.text), FromUtf8(c.separator), FromUtf8(c.openQuote),
                                   FromUtf8(c.closeQuote))),
                  c.pieces);
    }
}

TEST(StringSplitTest, SplitKeepQuoted)
{
    const Case cases[] = {
        {"\"a, b\", \"c\"", ",", "", "", {"\"a, b\"", " \"c\""}},
        {" 1, 2,", ",", "", "", {" 1", " 2"}},
        {"\"a,b", ",", "", "", {"\"a,b"}},          // an unclosed quote runs to the end
        {"\"a,b\",[c,d]", ",", "[", "]", {"\"a,b\"", "c,d"}},
        {"\"a,b\",c", ",", "\"", "\"", {"a,b", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8(SplitKeepQuoted(FromUtf8(c.text), FromUtf8(c.separator),
                                       FromUtf8(c.openQuote), FromUtf8(c.closeQuote))),
                  c.pieces);
    }
}
