// The add-on's version, and its addresses on the maker's web server. The build sets TILING_SERVER.
#pragma once

#include <cstdint>

namespace Product {

constexpr std::uint32_t kMajor = 3;
constexpr std::uint32_t kMinor = 9;
constexpr std::uint32_t kPatch = 1;
constexpr std::uint32_t kBuild = 1;
constexpr const char* kDate = "2025-12-09";

constexpr const char* kUpdateAddress = "https://" TILING_SERVER "/zelvo_update/zelvo_update.php?id=tiling";
constexpr const char* kUserGuideAddress = "https://" TILING_SERVER "/tiling_userguide";

} // namespace Product
