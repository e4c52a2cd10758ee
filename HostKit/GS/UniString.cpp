/*
 * Converts between UTF-8 and UTF-16 one code at a time. Each TakeCode overload removes at least
 * one unit from the front of its view, so the loops in the constructor and ToUtf8 end on malformed
 * input too. Both overloads return only valid codes, with U+FFFD for what they cannot read, so the
 * writing side needs no checks.
 */
#include "GS/UniString.hpp"

#include <bit>

namespace GS {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
constexpr char32_t kFirstPaired = 0x10000;
constexpr char32_t kLastCode = 0x10FFFF;
// The smallest code that needs one, two and three bytes after the leading one.
constexpr char32_t kFirstWithTail[] = {0x80, 0x800, kFirstPaired};

bool IsSurrogate(char32_t code)
{
    return code >= kHighSurrogates && code < kSurrogatesEnd;
}

char32_t TakeCode(std::string_view& text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // The leading one bits give the sequence length: 0xE2 has three, and 0 means plain ASCII.
    const int length = std::countl_one(lead);
    if (length == 0)
        return lead;
    // A single one bit marks a continuation byte, which cannot lead.
    if (length == 1 || length > 4)
        return kReplacement;

    char32_t code = lead & (0x7FU >> length);
    for (int i = 1; i < length; ++i) {
        // The offending byte stays in the view and is read next as a possible lead.
        if (text.empty() || (text.front() & 0xC0) != 0x80)
            return kReplacement;
        code = code << 6 | static_cast<char32_t>(text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Also refuses overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 that two bytes require.
    return code < kFirstWithTail[length - 2] || code > kLastCode || IsSurrogate(code) ? kReplacement : code;
}

char32_t TakeCode(std::u16string_view& text)
{
    const char32_t high = text.front();
    text.remove_prefix(1);
    if (!IsSurrogate(high))
        return high;
    if (high >= kLowSurrogates || text.empty() || text.front() < kLowSurrogates || text.front() >= kSurrogatesEnd)
        return kReplacement;
    const char32_t low = text.front();
    text.remove_prefix(1);
    // For 0xD83D 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return kFirstPaired + ((high - kHighSurrogates) << 10) + (low - kLowSurrogates);
}

} // namespace

UniString::UniString(std::string_view utf8)
{
    while (!utf8.empty()) {
        const char32_t code = TakeCode(utf8);
        if (code < kFirstPaired) {
            units += static_cast<char16_t>(code);
        } else {
            units += static_cast<char16_t>(kHighSurrogates + ((code - kFirstPaired) >> 10));
            // Needs no subtraction, because the low ten bits of 0x10000 are zero.
            units += static_cast<char16_t>(kLowSurrogates + (code & 0x3FF));
        }
    }
}

std::string UniString::ToUtf8() const
{
    constexpr char32_t kLeads[] = {0x00, 0xC0, 0xE0, 0xF0};
    std::string utf8;
    for (std::u16string_view rest = units; !rest.empty();) {
        const char32_t code = TakeCode(rest);
        int tail = 0;
        while (tail < 3 && code >= kFirstWithTail[tail])
            ++tail;
        // For 0x20AC the tail is 2, giving 0xE2, then 0x82 and 0xAC.
        utf8 += static_cast<char>(kLeads[tail] | code >> (6 * tail));
        while (tail-- > 0)
            utf8 += static_cast<char>(0x80 | (code >> (6 * tail) & 0x3F));
    }
    return utf8;
}

} // namespace GS
