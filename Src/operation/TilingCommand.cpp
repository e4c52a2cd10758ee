#include "operation/TilingCommand.hpp"

#include "HostBoundary.hpp"
#include "HostQueries.hpp"
#include "Messages.hpp"
#include "operation/PlaceTiles.hpp"
#include "operation/TileFit.hpp"
#include "operation/TileLibrary.hpp"
#include "operation/WallSidePick.hpp"

namespace {

// The Object tool's default as the user confirmed it. All tiles of one command are made from it.
struct TileTemplate {
    API_Element record;
    ElementMemo memo;
};

struct PickedHost {
    API_Guid guid;
    SidePick side;
};

// Null when the element is not to be tiled.
API_Guid GetTileableElementGuid(const API_Neig& neig, ElementType type)
{
    if (type != ElementType::Wall && type != ElementType::Slab && type != ElementType::Roof) {
        ShowMessage(Message::UnsupportedElement);
        return {};
    }
    const std::optional<API_Element> element = ReadElement(neig.guid);
    if (element && (element->header.type == ElementType::Wall || element->header.type == ElementType::Slab))
        return element->header.guid;
    return {};
}

void SetObjectToolDefaults(Int32 partIndex)
{
    API_Element defaults;
    defaults.header.type = ElementType::Object;
    if (ACAPI_Element_GetDefaults(&defaults, nullptr) != NoError)
        return;

    ParameterList parameters;
    Int32 count = 0;
    LibPartGetParams(partIndex, defaults.object.sizeA, defaults.object.sizeB, count, *parameters);
    defaults.object.libInd = partIndex;

    API_Element mask;
    SelectField(mask.object.libInd);
    SelectField(mask.object.sizeA);
    SelectField(mask.object.sizeB);
    API_ElementMemo memo{};
    memo.params = *parameters;
    ACAPI_Element_ChangeDefaults(&defaults, &memo, &mask);
}

// Opens the settings dialog until it is confirmed with the tile part. Nothing when the user cancels.
std::optional<TileTemplate> ConfirmTile(std::optional<Int32> tilePart)
{
    while (OpenToolSettingsDialog(kObjectTool) == NoError) {
        TileTemplate tile;
        tile.record.header.type = kObjectTool.type;
        tile.record.header.variation = kObjectTool.variation;
        const GSErrCode error = ACAPI_Element_GetDefaults(&tile.record, tile.memo.Get());
        if (error == NoError && tile.record.object.libInd == tilePart)
            return tile;
        ShowMessage(Message::NotATile);
    }
    return std::nullopt;
}

// The first element decides the tile part for the whole selection.
std::optional<TileTemplate> ChooseTile(const API_Guid& firstElement)
{
    std::optional<Int32> tilePart;
    if (const std::optional<API_Element> first = ReadElement(firstElement)) {
        tilePart = FindLibraryPart(first->header.type == ElementType::Wall ? tileLibPartIds.wall : tileLibPartIds.slab);
        if (!tilePart) {
            ShowMessage(Message::TilePartMissing);
            return std::nullopt;
        }
        SetObjectToolDefaults(*tilePart);
    }
    return ConfirmTile(tilePart);
}

// Nothing when a wall is refused or the user cancels.
std::optional<std::vector<PickedHost>> PickSides(const GS::Array<API_Guid>& elements)
{
    std::vector<PickedHost> hosts;
    for (const API_Guid& guid : elements) {
        // What cannot be read is left out: it may be a wall, and nobody has picked its side.
        const std::optional<API_Element> element = ReadElement(guid);
        if (!element) {
            ReportMessage(Message::ElementNotRead);
            continue;
        }
        std::optional<SidePick> side = SidePick();
        if (element->header.type == ElementType::Wall)
            side = CheckWallIsTileable(element->wall) ? PickWallSide(element->wall) : std::nullopt;
        if (!side)
            return std::nullopt;
        hosts.push_back({guid, *side});
    }
    return hosts;
}

void TileSelectedElements(const GS::Array<API_Guid>& elements)
{
    if (elements.empty())
        return;
    const std::optional<TileTemplate> tile = ChooseTile(elements.front());
    if (!tile)
        return;
    const std::optional<std::vector<PickedHost>> hosts = PickSides(elements);
    if (!hosts)
        return;
    // Trouble with one host must not cost the others their tiles.
    for (const PickedHost& host : *hosts) {
        Guarded([&] {
            TileElement(host.guid, tile->record.object, tile->memo->params, host.side.segment, host.side.sideA);
        });
    }
}

} // namespace

void TileSelection()
{
    GS::Array<API_Neig> selection;
    if (ReadSelection(selection) != NoError) {
        ShowMessage(Message::NothingSelected);
        return;
    }

    GS::Array<API_Guid> elements;
    for (const API_Neig& neig : selection) {
        ElementType type = ElementType::None;
        NeigToElemType(neig, type);
        const API_Guid guid = GetTileableElementGuid(neig, type);
        if (guid == API_Guid{})
            return;
        elements.push_back(guid);
    }

    const AtScopeExit deselect(DeselectAll);
    TileSelectedElements(elements);
}
