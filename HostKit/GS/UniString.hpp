// The host's string: UTF-16 units, made from and turned into UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace GS {

class UniString {
public:
    UniString() = default;
    explicit UniString(std::u16string_view text) : units(text) {}
    // What is not well formed becomes U+FFFD, here and in ToUtf8.
    explicit UniString(std::string_view utf8);

    const std::u16string& Units() const { return units; }
    std::string ToUtf8() const;

    bool operator==(const UniString&) const = default;

private:
    std::u16string units;
};

} // namespace GS
