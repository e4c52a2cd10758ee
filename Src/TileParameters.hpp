// Reads and writes the parameters of a tile by name. Every record with exactly that name counts, whatever its type.
#pragma once

#include "API/Elements.hpp"

namespace TileParameter {
constexpr std::string_view Coords = "zl_coords";
constexpr std::string_view Angles = "zl_angles";
constexpr std::string_view WallLength = "zl_wall_length";
constexpr std::string_view WallHeight = "zl_wall_height";
constexpr std::string_view RefSide = "zl_refside";
constexpr std::string_view SameDirection = "zl_bSameDirection";
} // namespace TileParameter

std::vector<API_AddParType*> ParametersNamed(API_AddParType** list, std::string_view name);

void WriteRealParameter(API_AddParType** list, std::string_view name, double value);

// Writes the whole rows that the values fill; without one, nothing. False when a record's storage could not be
// resized: that record is as it was.
bool WriteArrayParameter(API_AddParType** list, std::string_view name, std::span<const double> values, Int32 columns);

// The value of the last such record, rounded, is not 0. False without one.
bool ReadFlagParameter(API_AddParType** list, std::string_view name);

// The values of the first such record, row after row; they belong to the list.
std::span<const double> ReadArrayParameter(API_AddParType** list, std::string_view name);
