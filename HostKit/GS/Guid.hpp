// The 128-bit identity of an element, a library part or a palette.
#pragma once

#include "GS/Types.hpp"

#include <array>
#include <string_view>

namespace GS {

struct Guid {
    UInt32 first;
    std::uint16_t second;
    std::uint16_t third;
    std::array<std::uint8_t, 8> rest;

    // Reads the first 32 hexadecimal digits of a text such as "{9500EE91-6576-40E6-93EC-8848CA80D16E}".
    static constexpr Guid FromText(std::string_view text)
    {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        const auto read = [&](int digits) {
            UInt32 value = 0;
            for (; digits > 0 && !text.empty(); text.remove_prefix(1)) {
                if (const size_t digit = kDigits.find(text.front()); digit != std::string_view::npos) {
                    value = value * 16 + static_cast<UInt32>(digit);
                    --digits;
                }
            }
            return value;
        };
        Guid guid{read(8), static_cast<std::uint16_t>(read(4)), static_cast<std::uint16_t>(read(4)), {}};
        for (std::uint8_t& byte : guid.rest)
            byte = static_cast<std::uint8_t>(read(2));
        return guid;
    }

    bool operator==(const Guid&) const = default;
};

static_assert(sizeof(Guid) == 16);

} // namespace GS
