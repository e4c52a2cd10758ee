/*
 * Sorts each notification by its event and passes it to one routine, which works out the affected
 * hosts and has their tiles rebuilt or re-fitted. Two sources are compared on a change: the stored
 * links tell which hosts the element bore on before the edit, and its present junctions or owner
 * tell which it bears on now. The links are then brought into line, so that the next edit starts
 * from a true list.
 */
#include "operation/ElementEvents.hpp"

#include "HostBoundary.hpp"
#include "HostServices.hpp"
#include "operation/ElementLinks.hpp"
#include "operation/RefitTiles.hpp"

#include <optional>

namespace {

// Trouble with one host must not cost the others their re-fit, nor the edited element its links.
void Rebuild(const API_Guid& host)
{
    Guarded([&] { RebuildHostTiles(host); });
}

void RefitOwnTiles(const API_Guid& host)
{
    // Both calls share one guard, so no rebuild follows an update that broke off. An empty answer,
    // as for a slab, means no rebuild.
    Guarded([&] {
        if (const WallSides miscounted = UpdateHostTiles(host, SurplusTiles::KeepOutlines); !miscounted.empty())
            RebuildHostTiles(host, miscounted);
    });
}

void UnlinkDisconnectedHosts(const API_Guid& element, const GS::Array<API_Guid>& keep)
{
    for (const API_Guid& host : LinkTargets(element)) {
        if (LinkKind(element, host) != TileLinkKind::NeighbourToHost || std::ranges::find(keep, host) != keep.end())
            continue;
        // Unlinked first: if only a failed read kept the host off the list, its rebuild makes the link again.
        UnlinkElements(element, host);
        if (IsTiledHost(host))
            Rebuild(host);
    }
}

void OnNew(const API_Elem_Head& element)
{
    if (element.type != ElementType::Wall && element.type != ElementType::Owned)
        return;
    bool isHost = false;
    for (const API_Guid& host : CollectTiledNeighbours(element.guid, isHost)) {
        Rebuild(host);
        // The rebuild links connected walls by itself, but not an owned element, which gets its
        // link here.
        AddLink(element.guid, host, TileLinkKind::NeighbourToHost);
    }
    ACAPI_Element_AttachObserver(element.guid);
}

void OnChanged(const API_Elem_Head& head)
{
    const API_Guid& element = head.guid;
    bool isHost = false;
    GS::Array<API_Guid> hosts = CollectTiledNeighbours(element, isHost);
    // An owned element always has an owner. When it cannot be read, it is taken to have kept the one it had.
    if (head.type == ElementType::Owned && hosts.empty())
        hosts = LinkTargets(element);
    // Say a wall linked to tiled hosts A and B now touches B and C, also tiled: A is unlinked and
    // rebuilt here, then B and C are rebuilt below and C gains a link.
    UnlinkDisconnectedHosts(element, hosts);
    if (isHost)
        RefitOwnTiles(element);
    for (const API_Guid& host : hosts) {
        Rebuild(host);
        LinkNeighbourToHost(element, host);
    }
}

void OnDeleted(const API_Guid& element)
{
    // DeleteTilesOfHost takes all tiles at once. With three tile links the first one triggers it
    // and the flag turns the other two away.
    bool tilesDeleted = false;
    std::optional<API_Guid> hostOfTile;
    for (const API_Guid& target : LinkTargets(element)) {
        const TileLinkKind kind = LinkKind(element, target);
        if (kind == TileLinkKind::NeighbourToHost)
            Rebuild(target);
        else if (kind == TileLinkKind::TileToHost)
            hostOfTile = target;
        else if (IsTileLink(kind) && !std::exchange(tilesDeleted, true))
            DeleteTilesOfHost(element);
    }
    if (hostOfTile) {
        // This link must go first: while it stands, the deleted tile still counts, and the
        // clean-up would take the host for tiled and return.
        UnlinkElements(*hostOfTile, element);
        CleanUpConnectedWallLinks(*hostOfTile);
    }
}

void Dispatch(const API_NotifyElementType& notification)
{
    switch (notification.event) {
    case ElementEvent::New:
    case ElementEvent::Copy:
        OnNew(notification.head);
        break;
    case ElementEvent::Change:
    case ElementEvent::Edit:
        OnChanged(notification.head);
        break;
    case ElementEvent::Delete:
        OnDeleted(notification.head.guid);
        break;
    case ElementEvent::Refresh:
        // The answer is dropped, so this event adds and deletes no tile.
        UpdateHostTiles(notification.head.guid);
        break;
    }
}

} // namespace

GSErrCode ElementEventHandler(const API_NotifyElementType* notification)
{
    Guarded([&] { Dispatch(*notification); });
    return NoError;
}
