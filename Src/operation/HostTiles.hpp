// The tiles of one host, as read from its links for one re-fit.
#pragma once

#include "AddOn/Owners.hpp"
#include "operation/ElementLinks.hpp"

#include <optional>

struct LinkedTile {
    API_Element record;
    ElementMemo memo{};
    // None when the link's kind could not be read.
    TileLinkKind kind = TileLinkKind::None;
    // Nothing when the record or the parameters could not be read.
    std::optional<bool> sameDirection{};

    bool IsReadable() const { return sameDirection.has_value(); }
};

// The objects that the host links to, in the order of its links. Those that no longer exist are left out.
std::vector<LinkedTile> ReadLinkedTiles(const API_Guid& host);

// The tiles on one side of a wall: the k-th belongs on the k-th region. Empty when none of them can be read.
std::vector<LinkedTile*> TilesOfSide(std::vector<LinkedTile>& tiles, bool sameDirection);

// Two tiles with one outline mean that the user tiled the side more than once.
bool IsTiledTwice(const std::vector<LinkedTile*>& side);
