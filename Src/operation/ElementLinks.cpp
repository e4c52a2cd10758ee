/*
 * Reads and writes the directed links between elements, and answers questions about hosts and
 * neighbours from them. LinkTargets and LinkKind do the reading; the other queries ask for the
 * kind of one target after another. Direction matters: a host's link to its tile and the tile's
 * link back are two links with different kinds.
 */
#include "operation/ElementLinks.hpp"

#include "HostQueries.hpp"

namespace {

bool IsFlagged(TileLinkKind kind)
{
    return kind != TileLinkKind::None;
}

// Stops at the first match; an empty list gives false.
bool AnyLinkIs(bool (*wanted)(TileLinkKind), const API_Guid& from, const GS::Array<API_Guid>& targets)
{
    return std::ranges::any_of(targets, [&](const API_Guid& to) { return wanted(LinkKind(from, to)); });
}

std::vector<WallJunctions::Neighbour> ConnectedWalls(const API_Guid& wall)
{
    return ReadWallJunctions(wall).value_or(WallJunctions()).neighbours;
}

} // namespace

bool IsWallTileLink(TileLinkKind kind)
{
    return kind == TileLinkKind::HostToTileSideA || kind == TileLinkKind::HostToTileSideB;
}

bool IsTileLink(TileLinkKind kind)
{
    return IsWallTileLink(kind) || kind == TileLinkKind::SlabToTile;
}

GS::Array<API_Guid> LinkTargets(const API_Guid& from)
{
    GS::Array<API_Guid> targets;
    if (GetLinks(from, targets) != NoError)
        targets.clear();
    return targets;
}

TileLinkKind LinkKind(const API_Guid& from, const API_Guid& to)
{
    UInt32 flags = 0;
    // None can mean a failed read as well as a stored zero, and callers cannot tell the two apart.
    // A number without a name in the enum passes through unchanged.
    return GetLinkFlags(from, to, flags) == NoError ? TileLinkKind{flags} : TileLinkKind::None;
}

GSErrCode AddLink(const API_Guid& from, const API_Guid& to, TileLinkKind kind)
{
    return LinkElements(from, to, static_cast<UInt32>(kind));
}

bool IsTiledHost(const API_Guid& element)
{
    // A tile's own link to its host has kind 5, which is no tile link, so a tile does not pass for
    // a tiled host.
    return AnyLinkIs(IsTileLink, element, LinkTargets(element));
}

bool HasFlaggedLink(const API_Guid& element)
{
    return AnyLinkIs(IsFlagged, element, LinkTargets(element));
}

GS::Array<API_Guid> CollectTiledNeighbours(const API_Guid& element, bool& isHost)
{
    // Set before the record is read, so it holds even when the list comes back empty.
    isHost = IsTiledHost(element);
    const std::optional<API_Element> record = ReadElement(element);
    GS::Array<API_Guid> hosts;
    if (record && record->header.type == ElementType::Owned) {
        hosts.push_back(record->owned.owner);
    } else if (record && record->header.type == ElementType::Wall) {
        for (const WallJunctions::Neighbour& wall : ConnectedWalls(element)) {
            if (IsTiledHost(wall.guid))
                hosts.push_back(wall.guid);
        }
    }
    return hosts;
}

void LinkNeighbourToHost(const API_Guid& neighbour, const API_Guid& host)
{
    const GS::Array<API_Guid> targets = LinkTargets(neighbour);
    if (std::ranges::find(targets, host) != targets.end())
        return;
    // The targets were read before the new link is made. Asked afterwards, the question would find
    // that link and the observer would not be attached.
    if (!AnyLinkIs(IsFlagged, neighbour, targets))
        ACAPI_Element_AttachObserver(neighbour);
    AddLink(neighbour, host, TileLinkKind::NeighbourToHost);
}

void DeleteTilesOfHost(const API_Guid& host)
{
    GS::Array<API_Guid> tiles = LinkTargets(host);
    // A host can itself be a neighbour of another host. With two tiles and one such link, the two
    // tiles are deleted and the other wall is spared, as is a target whose kind cannot be read.
    std::erase_if(tiles, [&](const API_Guid& target) { return !IsTileLink(LinkKind(host, target)); });
    if (!tiles.empty())
        ACAPI_Element_Delete(tiles);
}

void CleanUpConnectedWallLinks(const API_Guid& host)
{
    if (IsTiledHost(host))
        return;
    for (const WallJunctions::Neighbour& wall : ConnectedWalls(host)) {
        if (LinkKind(wall.guid, host) == TileLinkKind::NeighbourToHost)
            UnlinkElements(wall.guid, host);
    }
}
