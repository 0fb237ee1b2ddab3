// The outside JSON reader: rapidjson's iterative parser (its own heap stack, never the
// call stack) feeding the document through a handler that counts open containers and
// stops the parse the moment one too many opens.
#include "engine/services/OutsideJson.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdint>

namespace lark {

namespace {

constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

// The raw bytes are checked by the reader, but an escape is decoded as it stands: a
// lone "\udc00" becomes the three bytes of a surrogate (ED B0 80), which no UTF-8
// text holds. Those are the only ill-formed sequences a checked input can decode to.
bool holdsSurrogate(const char* text, rapidjson::SizeType length)
{
    for (rapidjson::SizeType i = 0; i + 1 < length; ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xed && static_cast<unsigned char>(text[i + 1]) >= 0xa0) {
            return true;
        }
    }
    return false;
}

// Passes every event on to the document; refuses the container that would go past
// the limit, and a text that decodes to a surrogate, which ends the parse there.
class DepthGuard {
public:
    using Ch = char;

    DepthGuard(rapidjson::Document& doc, unsigned maxDepth) : _doc(doc), _maxDepth(maxDepth) {}

    bool tooDeep() const { return _tooDeep; }
    bool surrogate() const { return _surrogate; }

    bool Null() { return _doc.Null(); }
    bool Bool(bool b) { return _doc.Bool(b); }
    bool Int(int i) { return _doc.Int(i); }
    bool Uint(unsigned u) { return _doc.Uint(u); }
    bool Int64(std::int64_t i) { return _doc.Int64(i); }
    bool Uint64(std::uint64_t u) { return _doc.Uint64(u); }
    bool Double(double d) { return _doc.Double(d); }
    bool RawNumber(const Ch* text, rapidjson::SizeType length, bool copy) { return _doc.RawNumber(text, length, copy); }
    bool String(const Ch* text, rapidjson::SizeType length, bool copy)
    {
        return checked(text, length) && _doc.String(text, length, copy);
    }
    bool Key(const Ch* text, rapidjson::SizeType length, bool copy)
    {
        return checked(text, length) && _doc.Key(text, length, copy);
    }
    bool StartObject() { return open() && _doc.StartObject(); }
    bool EndObject(rapidjson::SizeType members) { return close() && _doc.EndObject(members); }
    bool StartArray() { return open() && _doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return close() && _doc.EndArray(elements); }

private:
    bool checked(const Ch* text, rapidjson::SizeType length)
    {
        _surrogate = holdsSurrogate(text, length);
        return !_surrogate;
    }
    bool open()
    {
        if (_depth == _maxDepth) {
            _tooDeep = true;
            return false;
        }
        ++_depth;
        return true;
    }
    bool close()
    {
        --_depth; // the reader only closes what it opened
        return true;
    }

    rapidjson::Document& _doc;
    unsigned _maxDepth;
    unsigned _depth = 0;
    bool _tooDeep = false;
    bool _surrogate = false;
};

OutsideJsonResult failed(OutsideJsonStatus status, std::string reason)
{
    return {status, std::move(reason)};
}

} // namespace

OutsideJsonResult parseOutsideJson(std::string_view body, rapidjson::Document& doc, const OutsideJsonLimits& limits)
{
    doc.SetNull();
    if (body.size() > limits.maxBytes) {
        return failed(OutsideJsonStatus::Refused,
                      "answer refused: larger than " + std::to_string(limits.maxBytes) + " bytes");
    }
    rapidjson::ParseResult result;
    bool tooDeep = false;
    bool surrogate = false;
    std::size_t end = 0;
    auto generate = [&](rapidjson::Document& handler) {
        DepthGuard guard(handler, limits.maxDepth);
        rapidjson::MemoryStream bytes(body.data(), body.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
        rapidjson::Reader reader;
        result = reader.Parse<kParseFlags>(input, guard);
        tooDeep = guard.tooDeep();
        surrogate = guard.surrogate();
        end = input.Tell();
        return !result.IsError();
    };
    doc.Populate(generate);
    if (!result.IsError() && end == body.size()) {
        return {OutsideJsonStatus::Parsed, {}};
    }
    doc.SetNull();
    if (!result.IsError()) {
        // The reader takes a NUL byte for the end of its input: whatever follows one
        // after the value would otherwise be passed over unread.
        return failed(OutsideJsonStatus::Malformed, "not JSON: a NUL byte after the value at byte " + std::to_string(end));
    }
    const std::string at = " at byte " + std::to_string(result.Offset());
    if (tooDeep) {
        return failed(OutsideJsonStatus::Refused,
                      "answer refused: nested deeper than " + std::to_string(limits.maxDepth) + at);
    }
    if (surrogate) {
        return failed(OutsideJsonStatus::Refused, "answer refused: not UTF-8 (an escaped lone surrogate)" + at);
    }
    if (result.Code() == rapidjson::kParseErrorStringInvalidEncoding) {
        return failed(OutsideJsonStatus::Refused, "answer refused: not UTF-8" + at);
    }
    return failed(OutsideJsonStatus::Malformed, std::string("not JSON: ") + rapidjson::GetParseError_En(result.Code()) + at);
}

} // namespace lark
