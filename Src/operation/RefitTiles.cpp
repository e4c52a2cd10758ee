#include "operation/RefitTiles.hpp"

#include "HostQueries.hpp"
#include "operation/HostTiles.hpp"
#include "operation/PlaceTiles.hpp"
#include "operation/TileFit.hpp"

namespace {

// Which of a tile's fields a change carries, besides its story and its parameters.
enum class Moves { StoryOnly, Level, Placement };

GSErrCode StoreTile(LinkedTile& tile, const API_Elem_Head& host, Moves moves)
{
    tile.record.header.floorInd = host.floorInd;
    API_Element mask;
    SelectField(mask.header.floorInd);
    if (moves != Moves::StoryOnly)
        SelectField(mask.object.level);
    if (moves == Moves::Placement) {
        SelectField(mask.object.pos);
        SelectField(mask.object.angle);
    }
    return ACAPI_Element_Change(&tile.record, &mask, tile.memo.Get(), MemoPart::Parameters, /*withDelete=*/true);
}

// Nothing when the side's tiles can follow in story and level only.
std::optional<WallFace> MeasureForRefit(const API_WallType& wall, bool sameDirection)
{
    const std::optional<WallJunctions> junctions = ReadWallJunctions(wall.head.guid);
    if (!junctions)
        return std::nullopt;
    WallFace face = MeasureFace(wall, sameDirection);
    // Regions from half a model would cost tiles their outlines, or their lives.
    if (!face.complete)
        face.regions.clear();
    if (!junctions->corners && face.regions.empty())
        return std::nullopt;
    return face;
}

size_t RegionCount(const std::optional<WallFace>& face)
{
    return face ? face->regions.size() : 0;
}

// False when a tile did not take its new values. Without regions the tiles keep their outlines.
bool RefitSide(const API_WallType& wall, const std::optional<WallFace>& face, std::span<LinkedTile* const> side,
               SurplusTiles surplus)
{
    const size_t regions = RegionCount(face);
    bool fitted = true;
    for (size_t k = 0; k < side.size(); ++k) {
        LinkedTile& tile = *side[k];
        if (!tile.IsReadable())
            continue;
        tile.record.object.level = wall.baseOffset;
        if (face)
            FitToFace(*face, tile.record.object, tile.memo->params);
        if (k < regions || (regions != 0 && surplus == SurplusTiles::RepeatRegions))
            fitted = WriteCoordsParameter(face->regions[k % regions], *tile.memo) && fitted;
        fitted = StoreTile(tile, wall.head, face ? Moves::Placement : Moves::Level) == NoError && fitted;
    }
    return fitted;
}

bool ReadActualParameters(const API_Guid& tile, API_GetParamsType& actual)
{
    if (OpenLibPartParameters({tile, 0, ElementType::Object}) != NoError)
        return false;
    const GSErrCode error = GetLibPartParameters(actual);
    CloseLibPartParameters();
    return error == NoError;
}

// New tiles are modelled on an existing one, so that they keep the user's settings.
void AddTiles(const API_WallType& wall, const WallFace& face, const LinkedTile& model, size_t firstBareRegion)
{
    ActualParameters actual;
    if (!ReadActualParameters(model.record.header.guid, *actual))
        return;
    API_ObjectType tile = model.record.object;
    FitToFace(face, tile, actual->params);
    for (const TilePolygon& region : std::span(face.regions).subspan(firstBareRegion))
        CreateTileObject(wall.head.guid, wall.head.floorInd, tile, actual->params, region, model.kind);
}

// Only the slab's own notification holds its earlier record; that of an opening holds the opening's.
double SlabRise(const API_SlabType& slab)
{
    API_Element before;
    if (GetParentElement(&before, nullptr, 0, nullptr) != NoError || before.header.type != ElementType::Slab)
        return 0;
    return SlabElevation(slab) - SlabElevation(before.slab);
}

// The level is shifted, not set, so that a tile that the user has raised stays raised. A shift that is
// missed is never made up, so it does not wait for a readable outline.
void RefitSlabTiles(const API_SlabType& slab, std::vector<LinkedTile>& tiles)
{
    const double rise = SlabRise(slab);
    const std::optional<SlabFace> face = MeasureSlab(slab.head.guid, MemoPart::PolygonWithEdgeData);
    for (LinkedTile& tile : tiles) {
        if (!tile.IsReadable())
            continue;
        tile.record.object.level += rise;
        if (face) {
            tile.record.object.pos = face->origin;
            tile.record.object.angle = face->angle;
            WriteCoordsParameter(face->outline, *tile.memo);
        }
        StoreTile(tile, slab.head, face ? Moves::Placement : Moves::Level);
    }
}

WallSides UpdateWallTiles(const API_WallType& wall, std::vector<LinkedTile>& tiles, SurplusTiles surplus)
{
    if (!CheckWallIsTileable(wall))
        return {};
    const bool allReadable = std::ranges::all_of(tiles, &LinkedTile::IsReadable);
    WallSides miscounted;
    for (const bool sameDirection : {false, true}) {
        const std::vector<LinkedTile*> side = TilesOfSide(tiles, sameDirection);
        if (side.empty())
            continue;
        const std::optional<WallFace> face = MeasureForRefit(wall, sameDirection);
        const bool needsRebuild = RegionCount(face) != 0 && RegionCount(face) != side.size() && !IsTiledTwice(side);
        if (needsRebuild && allReadable)
            miscounted.push_back(sameDirection);
        RefitSide(wall, face, side, needsRebuild ? surplus : SurplusTiles::RepeatRegions);
    }
    return miscounted;
}

void RebuildWallTiles(const API_WallType& wall, std::vector<LinkedTile>& tiles, const WallSides& sides)
{
    std::erase_if(tiles,
                  [](const LinkedTile& tile) { return tile.kind != TileLinkKind::None && !IsWallTileLink(tile.kind); });
    // Nothing is added or deleted on the strength of a count that may be wrong.
    const bool countIsSure = std::ranges::all_of(
        tiles, [](const LinkedTile& tile) { return tile.IsReadable() && tile.kind != TileLinkKind::None; });

    GS::Array<API_Guid> surplus;
    for (const bool sameDirection : sides) {
        const std::vector<LinkedTile*> side = TilesOfSide(tiles, sameDirection);
        if (side.empty())
            continue;
        const std::optional<WallFace> face = MeasureForRefit(wall, sameDirection);
        const size_t regions = RegionCount(face);
        const size_t kept = countIsSure && regions != 0 ? std::min(regions, side.size()) : side.size();
        // Tiles go only once those that stay have taken over their surface.
        if (RefitSide(wall, face, std::span(side).first(kept), SurplusTiles::KeepOutlines)) {
            for (const LinkedTile* tile : std::span(side).subspan(kept))
                surplus.push_back(tile->record.header.guid);
        }
        if (countIsSure && face && regions > side.size())
            AddTiles(wall, *face, *side.back(), side.size());
    }
    if (!surplus.empty())
        ACAPI_Element_Delete(surplus);
}

} // namespace

WallSides UpdateHostTiles(const API_Guid& host, SurplusTiles surplus)
{
    std::vector<LinkedTile> tiles = ReadLinkedTiles(host);
    const std::optional<API_Element> record = tiles.empty() ? std::nullopt : ReadElement(host);
    if (!record)
        return {};
    if (record->header.type == ElementType::Wall)
        return UpdateWallTiles(record->wall, tiles, surplus);

    if (record->header.type == ElementType::Slab) {
        RefitSlabTiles(record->slab, tiles);
        return {};
    }
    for (LinkedTile& tile : tiles) {
        if (tile.IsReadable())
            StoreTile(tile, record->header, Moves::StoryOnly);
    }
    return {};
}

void RebuildHostTiles(const API_Guid& host, const WallSides& sides)
{
    std::vector<LinkedTile> tiles = ReadLinkedTiles(host);
    const std::optional<API_Element> record = tiles.empty() ? std::nullopt : ReadElement(host);
    if (record && record->header.type == ElementType::Wall)
        RebuildWallTiles(record->wall, tiles, sides);
    else if (record && record->header.type == ElementType::Slab)
        RefitSlabTiles(record->slab, tiles);
}
