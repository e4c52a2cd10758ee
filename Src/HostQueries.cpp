/*
 * Asks the host for elements, selections, library parts and wall junctions, and reports failure by
 * an empty optional or an error code. Junctions are copied out of the host's handles into plain
 * values, so they stay usable after the relation record is gone.
 */
#include "HostQueries.hpp"

namespace {

std::optional<std::array<API_Coord, 4>> FourCorners(const API_WallRelation& relation)
{
    constexpr Int32 kClosingCoordinate = 5;
    const std::span<const Int32> ends = GS::HandleItems(relation.pends);
    const std::span<const API_Coord> coords = GS::HandleItems(relation.coords);
    // The corners stand at 1 to 4, not from 0, and a first contour that closes at 5 has exactly
    // these four.
    if (ends.size() < 2 || ends[1] != kClosingCoordinate || coords.size() < kClosingCoordinate)
        return std::nullopt;
    return std::array{coords[1], coords[2], coords[3], coords[4]};
}

} // namespace

std::optional<API_Element> ReadElement(const API_Guid& guid)
{
    API_Element element(guid);
    if (ACAPI_Element_Get(&element) != NoError)
        return std::nullopt;
    return element;
}

GSErrCode ReadSelection(GS::Array<API_Neig>& neigs)
{
    SelectionInfo info;
    return ACAPI_Selection_Get(info.Get(), &neigs, /*onlyEditable=*/true, /*ignorePartial=*/true, 0);
}

std::optional<Int32> FindLibraryPart(std::string_view uniqueId)
{
    API_LibPart part{};
    SetFieldText(part.uniqueId, uniqueId);
    // Only the index is wanted, so the location is released.
    if (SearchLibPart(part, false, false, /*keepLocation=*/false) != NoError)
        return std::nullopt;
    return part.index;
}

std::optional<WallJunctions> ReadWallJunctions(const API_Guid& wall)
{
    WallRelation relation;
    if (ACAPI_Element_GetRelations(wall, ElementType::Wall, relation.Get()) != NoError)
        return std::nullopt;

    WallJunctions junctions{{}, FourCorners(*relation)};
    for (size_t kind = 0; kind < kConnectionKinds; ++kind) {
        const API_ConnectionList& list = relation->connections[kind];
        const std::span<const API_ConnectedWall> items = GS::HandleItems(list.items);
        // Both the handle's size and the list's own count limit the loop. With std::cmp_less a
        // negative count ends it at once instead of turning into a huge number.
        for (size_t i = 0; i < items.size() && std::cmp_less(i, list.count); ++i)
            junctions.neighbours.push_back({items[i].guid, static_cast<Connection>(kind)});
    }
    return junctions;
}
