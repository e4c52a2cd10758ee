/*
 * Builds the floating palette, keeps its buttons in step with the selection, and turns button
 * clicks and host messages into actions. One pointer in this file owns the palette:
 * CreateTilingPalette sets it, DestroyTilingPalette clears it, and the message handler works
 * through it. A click runs the folder choice or the tiling command with group suspension switched
 * on, and the old state comes back afterwards.
 */
#include "palette/TilingPalette.hpp"

#include "HostBoundary.hpp"
#include "HostQueries.hpp"
#include "Messages.hpp"
#include "operation/TileLibrary.hpp"
#include "operation/TilingCommand.hpp"

namespace {

constexpr DG::Rect kFirstPlace{0, 0, 120, 180};
constexpr short kMinimumSize = 40;
constexpr short kFirstToolSpacing = 49;
constexpr Int32 kFirstToolIcon = 32610;

TilingPalette* tilingPalette = nullptr;

// TileSelection returns nothing, so this supplies the code for RunUndoable. It is NoError after a
// cancel as well.
GSErrCode RunPaletteTilingCommand()
{
    TileSelection();
    return NoError;
}

void WithGroupsSuspended(const std::function<void()>& work)
{
    // A state that cannot be read cannot be restored, so it is not touched.
    bool saved = false;
    const bool known = IsSuspendGroupOn(saved) == NoError;
    // Declared before the state changes, so that the old state comes back even if the work throws.
    const AtScopeExit restore([&] { return known ? SetSuspendGroup(saved) : NoError; });
    if (known)
        SetSuspendGroup(true);
    work();
}

void AnswerPaletteMessage(PaletteMessage message, void* parameter)
{
    // False without a palette, so the cases that need it true make no null check of their own.
    const bool visible = tilingPalette != nullptr && tilingPalette->IsVisible();
    switch (message) {
    case PaletteMessage::Close:
        if (tilingPalette != nullptr)
            tilingPalette->Hide();
        DestroyTilingPalette();
        break;
    case PaletteMessage::HideBegin:
        if (visible)
            tilingPalette->Hide();
        break;
    case PaletteMessage::HideEnd:
        if (tilingPalette != nullptr && !visible)
            tilingPalette->Show(DG::kKeepPlacement);
        break;
    case PaletteMessage::DisableBegin:
        if (visible) {
            // Saved first, since after DisableItems every tool would count as disabled.
            tilingPalette->SaveDisabledTools();
            tilingPalette->DisableItems();
        }
        break;
    case PaletteMessage::DisableEnd:
        if (visible) {
            // EnableItems turns on everything, so the tools that were off before are switched off
            // again after it.
            tilingPalette->EnableItems();
            tilingPalette->RestoreDisabledTools();
        }
        break;
    case PaletteMessage::Open:
        CreateTilingPalette();
        tilingPalette->Show(DG::kKeepPlacement);
        break;
    case PaletteMessage::IsVisible:
        if (parameter != nullptr)
            *static_cast<bool*>(parameter) = visible;
        break;
    }
}

} // namespace

TilingPalette::TilingPalette() : DG::Palette(kFirstPlace, paletteGuid, GrowType::WidthAndHeight, CloseType::CloseBox)
{
    SetTitle(GS::UniString("ZelvoTiling"));
    Attach(*this);
    // The index fixes place, icon and caption, and the captions count from 1: the slab tool, index
    // 1, starts at y 49 with icon 32611 and caption 2. The places last until PanelOpened lays the
    // tools out.
    for (short i = 0; i < short{ToolCount}; ++i) {
        AddTool(0, static_cast<short>(kFirstToolSpacing * i), kFirstToolIcon + i,
                ReadText(StringList::ToolNames, i + 1), i == TextureFolderTool);
    }
    UpdateToolStates();
}

TilingPalette::~TilingPalette()
{
    Detach(*this);
}

void TilingPalette::AddTool(short x, short y, Int32 iconId, const GS::UniString& caption, bool enabled)
{
    const auto place = [&](int dx, int dy, short width, short height) {
        return DG::Rect{static_cast<short>(x + dx), static_cast<short>(y + dy), width, height};
    };
    // Both captions are made at once; each layout shows one kind or neither.
    const ToolEntry tool{std::make_shared<DG::IconButton>(*this, place(kCentredIconX, 0, kIconSize, kIconSize)),
                         std::make_shared<DG::LeftText>(
                             *this, place(kCentredIconX + kLeftLabelX, kLeftLabelY, kLabelWidth, kLabelHeight)),
                         std::make_shared<DG::CenterText>(*this, place(0, kCenterLabelY, kLabelWidth, kLabelHeight))};
    tool.button->SetIcon(DG::Icon(ACAPI_GetOwnResModule(), iconId));
    tool.button->SetStatus(enabled);
    tool.button->Attach(*this);
    tool.leftLabel->SetText(caption);
    tool.centerLabel->SetText(caption);
    tools.push_back(tool);
}

void TilingPalette::UpdateToolStates()
{
    GS::Array<API_Neig> selection;
    // No selection is an ordinary case: the list stays empty and both buttons go off. After
    // another error they stay as they were.
    if (const GSErrCode error = ReadSelection(selection); error != NoError && error != APIERR_NOSEL) {
        ShowMessage(Message::NothingSelected);
        return;
    }
    bool wallSelected = false;
    bool slabSelected = false;
    for (const API_Neig& neig : selection) {
        if (const std::optional<API_Element> element = ReadElement(neig.guid)) {
            wallSelected = wallSelected || element->header.type == ElementType::Wall;
            slabSelected = slabSelected || element->header.type == ElementType::Slab;
        }
    }
    tools[WallTool].button->SetStatus(wallSelected);
    tools[SlabTool].button->SetStatus(slabSelected);
}

void TilingPalette::SaveDisabledTools()
{
    disabledTools.clear();
    for (size_t i = 0; i < tools.size(); ++i) {
        if (!tools[i].button->IsEnabled())
            disabledTools.push_back(static_cast<int>(i));
    }
}

void TilingPalette::RestoreDisabledTools()
{
    for (const int i : disabledTools)
        tools[static_cast<size_t>(i)].button->Disable();
}

void TilingPalette::ButtonClicked(const DG::ButtonClickEvent& event)
{
    const auto clicked = std::ranges::find(tools, event.GetSource()->GetId(),
                                           [](const ToolEntry& tool) { return tool.button->GetId(); });
    if (clicked == tools.end())
        return;
    // The wall, slab and roof buttons start the same command, which goes by the selection and not
    // by the button.
    Guarded([&] {
        if (clicked - tools.begin() == TextureFolderTool)
            WithGroupsSuspended(ChooseTexturesFolder);
        else
            WithGroupsSuspended([] { RunUndoable(RunPaletteTilingCommand); });
    });
}

void TilingPalette::PanelCloseRequested(const DG::PanelCloseRequestEvent& /*event*/, bool* /*accepted*/)
{
    // Closing only hides the palette; the object stays for the next Open.
    Hide();
}

void CreateTilingPalette()
{
    if (tilingPalette != nullptr)
        return;
    tilingPalette = new TilingPalette;
    tilingPalette->BeginEventProcessing();
    tilingPalette->SetMinClientSize(kMinimumSize, kMinimumSize);
}

void DestroyTilingPalette()
{
    // The pointer is cleared before the destructor runs, so GetTilingPalette gives null meanwhile.
    delete std::exchange(tilingPalette, nullptr);
}

TilingPalette* GetTilingPalette()
{
    return tilingPalette;
}

GSErrCode TilingPaletteControlCallback(Int32 referenceId, PaletteMessage message, void* parameter)
{
    // Messages for other palettes are ignored, and the host gets NoError either way.
    if (referenceId == paletteRefId)
        Guarded([&] { AnswerPaletteMessage(message, parameter); });
    return NoError;
}
