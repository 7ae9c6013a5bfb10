// Arbitrary bytes as XML, read by the platform's reader and then as a puzzle by
// the importer, as the collection and `orrendale --import` read an .xml file. A
// tree that is read keeps the reader's caps on depth and elements; a refusal's
// English is its code's.
#include "FuzzSetup.h"

#include "platform/XmlReader.h"
#include "rules/PictureImport.h"

namespace {

// Elements of the tree, or -1 when it is deeper than the reader allows.
long long elementsOf(const platform::XmlElement &element, int depth)
{
    if (depth > platform::XML_MOST_DEPTH)
        return -1;
    long long count = 1;
    for (const platform::XmlElement &child : element.children) {
        const long long below = elementsOf(child, depth + 1);
        if (below < 0)
            return -1;
        count += below;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::start();
    static const std::vector<ColorRGB> palette = {{30, 80, 160}, {220, 50, 30}, {30, 30, 35}, {245, 245, 240}};
    const std::string text(reinterpret_cast<const char *>(data), size);
    fuzz::guarded([&] {
        const platform::XmlDocument document = platform::ReadXml(text);
        if (document.fault == platform::XmlFault::None) {
            const long long elements = elementsOf(document.root, 1);
            fuzz::expectSame(!document.root.name.empty() && elements > 0
                                 && elements <= static_cast<long long>(platform::XML_MOST_ELEMENTS),
                             "a tree within the reader's caps");
        } else {
            fuzz::expectSame(document.root.name.empty() && document.root.children.empty(), "no tree of a refused file");
        }
        const puzzle::ImportOutcome outcome = puzzle::importPuzzleText(text, palette);
        if (!outcome.accepted)
            fuzz::expectSame(outcome.reason == puzzle::englishText(outcome.refusal), "a refusal's English");
        else
            puzzle::importSummary(outcome.level);
    });
    return 0;
}
