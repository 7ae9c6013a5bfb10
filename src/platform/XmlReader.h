#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// XML read into a small tree of elements, for the puzzle files players trade in
// XML. The parsing is the system library's; this only builds the tree and keeps
// what a hostile file could do within bounds: internal entities may not expand
// a file far beyond its size, external entities are never fetched or read (a
// document type declaring one is refused), and the count of elements, their
// depth and the total text are capped.
namespace platform {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; // the element's own character data, UTF-8, entities expanded
    std::vector<XmlElement> children;
    int line = 0;

    // The attribute's value, or null when the element has none of that name.
    const std::string *attribute(const std::string &key) const;
};

enum class XmlFault {
    None,
    Malformed,      // not well-formed XML; `message` says how
    ExternalEntity, // the document type declares an external entity
    Expansion,      // entities expand far beyond the file's size
    TooLarge,       // more elements, deeper nesting or more text than any puzzle has
};

struct XmlDocument {
    XmlFault fault = XmlFault::None;
    int line = 0;        // where reading stopped, for a fault
    std::string message; // the parser's words, for a malformed file
    XmlElement root;
};

constexpr int XML_MOST_DEPTH = 64;
constexpr std::size_t XML_MOST_ELEMENTS = 200000;
constexpr std::size_t XML_MOST_TEXT = 8u << 20;

XmlDocument ReadXml(const std::string &bytes);

} // namespace platform
