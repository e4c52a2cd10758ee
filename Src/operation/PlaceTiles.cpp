/*
 * Places new tiles on a picked wall side or on a slab. The host is measured first, and what its
 * tiles share is written once into the template copy and the parameter list; CreateTileObject then
 * runs for each region, writes the outline, creates the object, links it and runs its script. All
 * tiles of one request go through the same parameter list, so the order of writing and creating
 * matters.
 */
#include "operation/PlaceTiles.hpp"

#include "HostQueries.hpp"
#include "Messages.hpp"
#include "operation/TileFit.hpp"

namespace {

constexpr UInt32 kParameterScriptFlags = 0x10000000;
constexpr std::uint8_t kSlabTileDrawOrder = 1;

void TileWallSide(const API_WallType& wall, API_ObjectType tile, API_AddParType** parameters, const API_Sector& segment,
                  bool sideA)
{
    const WallFace face = MeasurePickedFace(wall, segment);
    // Checked before anything is fitted, so a failed measurement leaves the lent parameters as
    // they were.
    if (!face.complete) {
        ReportMessage(Message::ElementNotRead);
        return;
    }
    FitToFace(face, tile, parameters);
    // FitToFace leaves this flag alone, so one that the template brings along is cleared here.
    tile.mirrored = false;
    // The kind follows the caller's choice, while the direction parameter follows the segment.
    // Re-fits sort readable tiles by the direction.
    const TileLinkKind kind = sideA ? TileLinkKind::HostToTileSideA : TileLinkKind::HostToTileSideB;
    for (const TilePolygon& region : face.regions)
        CreateTileObject(wall.head.guid, wall.head.floorInd, tile, parameters, region, kind);
}

void TileSlab(const API_SlabType& slab, API_ObjectType tile, API_AddParType** parameters)
{
    const std::optional<SlabFace> face = MeasureSlab(slab.head.guid, MemoPart::Polygon);
    if (!face) {
        ReportMessage(Message::ElementNotRead);
        return;
    }
    tile.pos = face->origin;
    tile.angle = face->angle;
    // Set outright for a new tile; later re-fits shift it by the slab's rise.
    tile.level = SlabElevation(slab);
    CreateTileObject(slab.head.guid, slab.head.floorInd, tile, parameters, face->outline, TileLinkKind::SlabToTile);
}

// A tile that its host does not link to would never be re-fitted or deleted, so it is not kept.
bool CreateLinked(const API_Guid& host, API_Element& tile, const API_ElementMemo& memo, TileLinkKind kind)
{
    if (ACAPI_Element_Create(&tile, &memo) != NoError)
        return false;
    if (AddLink(host, tile.header.guid, kind) != NoError) {
        ACAPI_Element_Delete({tile.header.guid});
        return false;
    }
    // Its result is not needed to keep the tile, since re-fits go by the host's link. This one
    // lets OnDeleted find the host of a deleted tile.
    AddLink(tile.header.guid, host, TileLinkKind::TileToHost);
    return true;
}

} // namespace

void TileElement(const API_Guid& host, const API_ObjectType& tileTemplate, API_AddParType** parameters,
                 const API_Sector& segment, bool sideA)
{
    // Asked before tiling, which adds links of its own. Afterwards the answer would be true for a
    // newly tiled host, and it would get no observer.
    const bool hadLinks = HasFlaggedLink(host);
    const std::optional<API_Element> record = ReadElement(host);
    if (!record) {
        ReportMessage(Message::ElementNotRead);
        return;
    }

    if (record->header.type == ElementType::Wall)
        TileWallSide(record->wall, tileTemplate, parameters, segment, sideA);
    else if (record->header.type == ElementType::Slab)
        TileSlab(record->slab, tileTemplate, parameters);
    else
        return;

    if (!hadLinks)
        ACAPI_Element_AttachObserver(host);
}

void CreateTileObject(const API_Guid& host, short story, const API_ObjectType& tileTemplate,
                      API_AddParType** parameters, const TilePolygon& polygon, TileLinkKind kind)
{
    API_Element tile;
    tile.object = tileTemplate;
    tile.object.head.floorInd = story;
    if (kind == TileLinkKind::SlabToTile)
        tile.object.head.drawOrder = kSlabTileDrawOrder;

    // A plain memo, because the list is borrowed: it belongs to the caller, and the next region
    // uses it again.
    API_ElementMemo memo{};
    memo.params = parameters;
    // Without its own outline the tile would get that of the tile before it.
    if (WriteCoordsParameter(polygon, memo) && CreateLinked(host, tile, memo, kind))
        RunParamScript(tile.header, kParameterScriptFlags);
    else
        ReportMessage(Message::TileNotCreated);
}
