/*
 * Reads files and JSON text, reporting failure through return values. The parser passes numbers on
 * as text, and ExactDocument converts them before the finished tree moves to the caller's
 * document.
 */
#include "Json.hpp"

#include <charconv>
#include <fstream>
#include <sstream>

namespace StandIn {
namespace {

// RapidJSON's own full-precision reading misreads numbers such as 0e100, and crashes on some.
struct ExactDocument : rapidjson::Document {
    using rapidjson::Document::Document;

    bool RawNumber(const char* digits, rapidjson::SizeType length, bool /*copy*/)
    {
        int integer = 0;
        // "12" becomes an int. "1.5" is left partly unread and "3000000000" overflows, so both
        // become doubles.
        const auto [end, error] = std::from_chars(digits, digits + length, integer);
        if (error == std::errc() && end == digits + length)
            return Int(integer);
        return Double(std::strtod(std::string(digits, length).c_str(), nullptr));
    }
};

} // namespace

rapidjson::ParseResult ParseJson(std::string_view text, rapidjson::Document& document)
{
    using namespace rapidjson;
    MemoryStream bytes(text.data(), text.size());
    EncodedInputStream<UTF8<>, MemoryStream> input(bytes);
    // Sharing the allocator keeps the tree valid after this local document is gone.
    ExactDocument exact(&document.GetAllocator());
    ParseResult result;
    auto read = [&](Document& /*handler*/) {
        // RawNumber is not virtual, so the reader must be given exact itself, not the handler.
        result =
            Reader().Parse<kParseIterativeFlag | kParseNumbersAsStringsFlag | kParseValidateEncodingFlag>(input, exact);
        return !result.IsError();
    };
    static_cast<Value&>(document).Swap(exact.Populate(read));
    return result;
}

std::string TextOf(const rapidjson::Value& value)
{
    return {value.GetString(), value.GetStringLength()};
}

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    const std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    // An empty file gives empty text, not nullopt.
    contents << file.rdbuf();
    return contents.str();
}

} // namespace StandIn
