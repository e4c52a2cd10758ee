// Covers one wall side or one slab with new tile objects.
#pragma once

#include "TilePolygon.hpp"
#include "operation/ElementLinks.hpp"

// The parameter list is lent, and changed in place tile by tile. A slab ignores the segment and the side.
// A host that cannot be read completely gets no tile, and is reported.
void TileElement(const API_Guid& host, const API_ObjectType& tileTemplate, API_AddParType** parameters,
                 const API_Sector& segment, bool sideA);

// Creates one tile, linked to its host both ways, or reports that it could not.
void CreateTileObject(const API_Guid& host, short story, const API_ObjectType& tileTemplate,
                      API_AddParType** parameters, const TilePolygon& polygon, TileLinkKind kind);
