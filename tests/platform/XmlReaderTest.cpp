/*
 * Checks that ReadXml turns text into a tree of named elements with attributes, decoded text and
 * the source line of each element, and that it refuses hostile or broken input. A refused document
 * reports an XmlFault, usually a line, and a message, and leaves its root empty. The refused cases
 * share one table-driven loop, and the entity-expansion inputs are built by laughs so their size
 * is known exactly.
 */
#include "platform/XmlReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Entities each ten times the one before: `levels` levels expand to 10^levels
// copies of "lol".
std::string laughs(int levels)
{
    // Each level holds ten references to the one below, so laughs(2) makes l2 expand to 10 l1,
    // then 100 l0, which is 300 characters of text, while laughs(9) asks for 3,000,000,000
    // characters.
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= levels; ++i) {
        text += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            text += "&l" + std::to_string(i - 1) + ";";
        text += "\">\n";
    }
    return text + "]>\n<a>&l" + std::to_string(levels) + ";</a>\n";
}

} // namespace

TEST(XmlReaderTest, ReadsATreeWithItsLines)
{
    const platform::XmlDocument document = platform::ReadXml(
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<set kind=\"x\">\n  <item n=\"1\">caf\xe9 &amp; tea</item>\n"
        "  <item/>\n</set>\n");
    ASSERT_EQ(document.fault, platform::XmlFault::None) << document.message;
    const platform::XmlElement &root = document.root;
    EXPECT_EQ(root.name, "set");
    ASSERT_NE(root.attribute("kind"), nullptr);
    EXPECT_EQ(*root.attribute("kind"), "x");
    EXPECT_EQ(root.attribute("missing"), nullptr);
    ASSERT_EQ(root.children.size(), 2u);
    // The declared encoding is honoured: the text comes out as UTF-8.
    EXPECT_EQ(root.children[0].text, "caf\xc3\xa9 & tea");
    EXPECT_EQ(root.children[0].line, 3);
    EXPECT_EQ(root.children[1].line, 4);
}

TEST(XmlReaderTest, HostileAndBrokenFilesAreRefusedWithTheirFault)
{
    std::string deep;
    for (int i = 0; i <= platform::XML_MOST_DEPTH; ++i)
        deep += "<a>";
    struct Case {
        const char *name;
        std::string text;
        platform::XmlFault fault;
        int line;
    };
    const Case cases[] = {
        {"unclosed element", "<a>\n<b>\n</a>", platform::XmlFault::Malformed, 3},
        {"no element", "  ", platform::XmlFault::Malformed, 1},
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>\n<a>&x;</a>",
         platform::XmlFault::ExternalEntity, 3},
        {"external parameter entity",
         "<!DOCTYPE a [\n<!ENTITY % p SYSTEM \"http://example.org/p.dtd\">\n%p;\n]>\n<a/>",
         platform::XmlFault::ExternalEntity, 2},
        {"billion laughs", laughs(9), platform::XmlFault::Expansion, 0},
        {"too deep", deep, platform::XmlFault::TooLarge, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::XmlDocument document = platform::ReadXml(c.text);
        EXPECT_EQ(document.fault, c.fault) << document.message;
        // A line of 0 means the case's line is not checked, as for the expansion case, whose fault
        // has no single place.
        if (c.line > 0) {
            EXPECT_EQ(document.line, c.line);
        }
        // Whatever the fault, a refused document comes back with no root element.
        EXPECT_TRUE(document.root.name.empty());
    }
    // A few entities that expand modestly are fine.
    const platform::XmlDocument modest = platform::ReadXml(laughs(2));
    ASSERT_EQ(modest.fault, platform::XmlFault::None) << modest.message;
    EXPECT_EQ(modest.root.text.size(), 300u);
}
