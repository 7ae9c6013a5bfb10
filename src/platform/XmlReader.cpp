/*
 * Reads a byte string into an XmlDocument by running the system's expat parser once over the whole
 * input, with callbacks that grow the tree as it goes. A Builder is the parser's user data:
 * startElement adds each element under the innermost open one and pushes it onto a stack,
 * characters appends text to the top of that stack, and endElement pops it. Every refusal goes
 * through Builder::stop, which keeps only the first fault and its line and halts the parser.
 * ReadXml then maps a failed parse to a fault kind and empties the root whenever any fault is set.
 */
#include "platform/XmlReader.h"

// The system's library is built with document type support, whose entity
// limits the header declares only when asked.
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>

#include <climits>

namespace platform {

namespace {

// The state of one parse, shared by all callbacks: open holds pointers into document's own tree,
// and the element and text counts run over the whole file.
struct Builder {
    XML_Parser parser = nullptr;
    XmlDocument document;
    std::vector<XmlElement *> open;
    std::size_t elements = 0;
    std::size_t text = 0;
    bool hasRoot = false;

    // Only the first fault is kept, so the error XML_Parse reports after being stopped cannot
    // replace the real reason. With XML_FALSE the parser cannot be resumed.
    void stop(XmlFault fault)
    {
        if (document.fault == XmlFault::None) {
            document.fault = fault;
            document.line = static_cast<int>(XML_GetCurrentLineNumber(parser));
        }
        XML_StopParser(parser, XML_FALSE);
    }
};

void XMLCALL startElement(void *data, const XML_Char *name, const XML_Char **attributes)
{
    auto &b = *static_cast<Builder *>(data);
    // Both caps are checked before the element is made: the 200001st element is refused, and so is
    // any element opened while 64 are already open, which would be a 65th level.
    if (++b.elements > XML_MOST_ELEMENTS || static_cast<int>(b.open.size()) >= XML_MOST_DEPTH) {
        b.stop(XmlFault::TooLarge);
        return;
    }
    XmlElement *element = nullptr;
    // An empty stack means this element is the document's first and becomes the root.
    if (b.open.empty()) {
        element = &b.document.root;
        b.hasRoot = true;
    } else {
        // Only the innermost open element's children grow, so the pointers to
        // the elements around it stay valid.
        b.open.back()->children.emplace_back();
        element = &b.open.back()->children.back();
    }
    element->name = name;
    element->line = static_cast<int>(XML_GetCurrentLineNumber(b.parser));
    // The attribute array holds name and value pairs and ends at a null name.
    for (const XML_Char **a = attributes; a[0] && a[1]; a += 2)
        element->attributes.emplace_back(a[0], a[1]);
    b.open.push_back(element);
}

void XMLCALL endElement(void *data, const XML_Char *)
{
    auto &b = *static_cast<Builder *>(data);
    // The guard keeps a pop on an empty stack from ever happening.
    if (!b.open.empty())
        b.open.pop_back();
}

void XMLCALL characters(void *data, const XML_Char *chars, int length)
{
    auto &b = *static_cast<Builder *>(data);
    // All character data counts toward the cap, whitespace between elements included.
    b.text += static_cast<std::size_t>(length);
    if (b.text > XML_MOST_TEXT) {
        b.stop(XmlFault::TooLarge);
        return;
    }
    // With no element open, the data is counted but not kept.
    if (!b.open.empty())
        b.open.back()->text.append(chars, static_cast<std::size_t>(length));
}

void XMLCALL entityDeclared(void *data, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                            const XML_Char *systemId, const XML_Char *publicId, const XML_Char *)
{
    // A declaration with a system or public identifier names an external entity; internal entities
    // have neither and are allowed through.
    if (systemId || publicId)
        static_cast<Builder *>(data)->stop(XmlFault::ExternalEntity);
}

// Never called for a declared external entity (the declaration already stopped
// the parser); an undeclared reference to one is refused here as well.
int XMLCALL externalEntity(XML_Parser parser, const XML_Char *, const XML_Char *, const XML_Char *,
                           const XML_Char *)
{
    // Returning an error makes expat fail the parse, but the fault is already ExternalEntity, so
    // ReadXml keeps that kind.
    static_cast<Builder *>(XML_GetUserData(parser))->stop(XmlFault::ExternalEntity);
    return XML_STATUS_ERROR;
}

} // namespace

const std::string *XmlElement::attribute(const std::string &key) const
{
    // The first attribute of that name wins.
    for (const auto &[k, v] : attributes)
        if (k == key)
            return &v;
    return nullptr;
}

XmlDocument ReadXml(const std::string &bytes)
{
    Builder b;
    b.parser = XML_ParserCreate(nullptr);
    // A parser that cannot be created is reported as TooLarge.
    if (!b.parser) {
        b.document.fault = XmlFault::TooLarge;
        return b.document;
    }
    XML_SetUserData(b.parser, &b);
    XML_SetElementHandler(b.parser, startElement, endElement);
    XML_SetCharacterDataHandler(b.parser, characters);
    XML_SetEntityDeclHandler(b.parser, entityDeclared);
    XML_SetExternalEntityRefHandler(b.parser, externalEntity);
    // Parameter entities are never parsed, so no external part of the document type is read.
    XML_SetParamEntityParsing(b.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // A puzzle file needs no entities beyond the predefined ones; a few that
    // expand modestly are fine, a chain that multiplies is not.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(b.parser, 20.0f);
    // The amplification check starts only after 64 KiB (65536 bytes) of output; beyond that,
    // output may reach at most 20 times the input read.
    XML_SetBillionLaughsAttackProtectionActivationThreshold(b.parser, 64u << 10);

    // XML_Parse takes an int length, so larger inputs are refused without being parsed.
    const bool tooLong = bytes.size() > static_cast<std::size_t>(INT_MAX);
    const XML_Status status =
        tooLong ? XML_STATUS_ERROR
                : XML_Parse(b.parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
    if (tooLong) {
        b.document.fault = XmlFault::TooLarge;
    } else if (status != XML_STATUS_OK && b.document.fault == XmlFault::None) {
        const XML_Error error = XML_GetErrorCode(b.parser);
        b.document.fault =
            error == XML_ERROR_AMPLIFICATION_LIMIT_BREACH ? XmlFault::Expansion : XmlFault::Malformed;
        b.document.line = static_cast<int>(XML_GetCurrentLineNumber(b.parser));
        const XML_LChar *words = XML_ErrorString(error);
        b.document.message = words ? words : "unreadable";
    }
    XML_ParserFree(b.parser);
    // A fault discards the half-built tree, so a caller never sees partial content.
    if (b.document.fault != XmlFault::None || !b.hasRoot)
        b.document.root = XmlElement();
    // A parse that ended without any element still counts as malformed.
    if (b.document.fault == XmlFault::None && !b.hasRoot) {
        b.document.fault = XmlFault::Malformed;
        b.document.message = "no element";
    }
    return b.document;
}

} // namespace platform
