/*
 * Loads the objects that a host links to, and sorts them by the side they lie on. ReadLinkedTiles
 * owns the records and parameters it hands out; TilesOfSide gives pointers into that list, which
 * must therefore stay alive and unchanged in size while a side is in use. A tile that exists but
 * cannot be read stays in the list without a direction.
 */
#include "operation/HostTiles.hpp"

#include "TileParameters.hpp"

namespace {

// Nothing when the link leads to no tile.
std::optional<LinkedTile> ReadLinkedTile(const API_Guid& host, const API_Guid& target)
{
    LinkedTile tile{.record = API_Element(target), .kind = LinkKind(host, target)};
    if (tile.kind == TileLinkKind::NeighbourToHost)
        return std::nullopt;

    const GSErrCode error = ACAPI_Element_Get(&tile.record);
    // These two errors mean that the tile is gone. Any other leaves it in the list as unreadable,
    // so that its place is not given away.
    if (error == APIERR_BADID || error == APIERR_DELETED)
        return std::nullopt;
    if (error != NoError)
        return tile;
    if (tile.record.header.type != ElementType::Object)
        return std::nullopt;

    if (ACAPI_Element_GetMemo(target, tile.memo.Get(), MemoPart::Parameters) == NoError)
        tile.sameDirection = ReadFlagParameter(tile.memo->params, TileParameter::SameDirection);
    return tile;
}

} // namespace

std::vector<LinkedTile> ReadLinkedTiles(const API_Guid& host)
{
    std::vector<LinkedTile> tiles;
    for (const API_Guid& target : LinkTargets(host)) {
        if (std::optional<LinkedTile> tile = ReadLinkedTile(host, target))
            tiles.push_back(std::move(*tile));
    }
    return tiles;
}

std::vector<LinkedTile*> TilesOfSide(std::vector<LinkedTile>& tiles, bool sameDirection)
{
    // An unreadable tile keeps its place among the tiles linked like it, so that no other moves onto its region.
    const auto isLinkedLikeThisSide = [&](const LinkedTile& unreadable) {
        // A missing direction equals neither true nor false, so unreadable tiles cannot vouch for
        // each other.
        return std::ranges::any_of(tiles, [&](const LinkedTile& tile) {
            return tile.sameDirection == sameDirection && tile.kind == unreadable.kind;
        });
    };
    // Take three tiles of one kind and direction, the second unreadable: all three are listed, and
    // the third stays on the third region. If tiles of that kind face both ways, the unreadable
    // one is listed on both sides.
    std::vector<LinkedTile*> side;
    for (LinkedTile& tile : tiles) {
        if (tile.IsReadable() ? tile.sameDirection == sameDirection : isLinkedLikeThisSide(tile))
            side.push_back(&tile);
    }
    return side;
}

bool IsTiledTwice(const std::vector<LinkedTile*>& side)
{
    std::vector<std::span<const double>> outlines;
    for (const LinkedTile* tile : side) {
        const std::span<const double> outline = ReadArrayParameter(tile->memo->params, TileParameter::Coords);
        const auto isSame = [&](std::span<const double> other) { return std::ranges::equal(outline, other); };
        // Outlines must match number for number. Empty ones are passed over, or two tiles without
        // an outline would count as a pair.
        if (!outline.empty() && std::ranges::any_of(outlines, isSame))
            return true;
        outlines.push_back(outline);
    }
    return false;
}
