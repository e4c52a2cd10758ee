// Host reads that several commands share, with failure told apart from an empty answer.
#pragma once

#include "HostServices.hpp"

#include <optional>

std::optional<API_Element> ReadElement(const API_Guid& guid);

// The editable, wholly selected elements. APIERR_NOSEL when there are none.
GSErrCode ReadSelection(GS::Array<API_Neig>& neigs);

// The library index of the part with that unique ID.
std::optional<Int32> FindLibraryPart(std::string_view uniqueId);

// What the host knows of a wall's junctions with other walls.
struct WallJunctions {
    struct Neighbour {
        API_Guid guid;
        Connection connection;
    };

    // List by list, in the host's order. A wall stands here once for each list that names it.
    std::vector<Neighbour> neighbours;
    // The trimmed footprint, when its first contour has four corners.
    std::optional<std::array<API_Coord, 4>> corners;
};

std::optional<WallJunctions> ReadWallJunctions(const API_Guid& wall);
