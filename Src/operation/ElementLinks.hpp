// The links that tie tiles, hosts and neighbours together. They live in the project; the add-on keeps no list.
// A query that fails yields nothing: no links, no connected walls, kind None.
#pragma once

#include "API/Elements.hpp"

// Stored in projects: the numbers must not change.
enum class TileLinkKind : UInt32 {
    None = 0,
    NeighbourToHost = 1,
    HostToTileSideA = 2,
    HostToTileSideB = 3,
    SlabToTile = 4,
    TileToHost = 5,
};

bool IsWallTileLink(TileLinkKind kind);
bool IsTileLink(TileLinkKind kind);

GS::Array<API_Guid> LinkTargets(const API_Guid& from);
TileLinkKind LinkKind(const API_Guid& from, const API_Guid& to);
GSErrCode AddLink(const API_Guid& from, const API_Guid& to, TileLinkKind kind);

bool IsTiledHost(const API_Guid& element);
bool HasFlaggedLink(const API_Guid& element);

// The hosts whose tiles the element bears on: a wall's tiled neighbours, or an owned element's owner, tiled or not.
GS::Array<API_Guid> CollectTiledNeighbours(const API_Guid& element, bool& isHost);

// Does nothing when the two are linked. A neighbour's first link also puts it under observation.
void LinkNeighbourToHost(const API_Guid& neighbour, const API_Guid& host);

void DeleteTilesOfHost(const API_Guid& host);

// Once the host has lost its last tile, removes the links from its connected walls to it.
void CleanUpConnectedWallLinks(const API_Guid& host);
