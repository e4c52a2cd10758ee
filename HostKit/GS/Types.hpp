// The scalar types and the array that host and add-on have in common.
#pragma once

#include <cstdint>
#include <vector>

using Int32 = std::int32_t;
using UInt32 = std::uint32_t;

using GSErrCode = Int32;
constexpr GSErrCode NoError = 0;

namespace GS {

using uchar_t = char16_t;

template <typename Item>
using Array = std::vector<Item>;

} // namespace GS
