// The floating palette with the four tools. There is at most one.
#pragma once

#include "API/Records.hpp"
#include "DG/Panels.hpp"

#include <bit>
#include <memory>
#include <numeric>

inline constexpr GS::Guid paletteGuid = GS::Guid::FromText("{9500EE91-6576-40E6-93EC-8848CA80D16E}");

// The wrapping sum of the GUID's four 32-bit words.
inline constexpr Int32 paletteRefId = [] {
    const auto words = std::bit_cast<std::array<UInt32, 4>>(paletteGuid);
    return static_cast<Int32>(std::accumulate(words.begin(), words.end(), UInt32{0}));
}();

class TilingPalette final : public DG::Palette, public DG::PanelObserver, public DG::ButtonItemObserver {
public:
    TilingPalette();
    ~TilingPalette() override;

    // Enables Wall and Slab by what is selected.
    void UpdateToolStates();
    void SaveDisabledTools();
    void RestoreDisabledTools();

    void ButtonClicked(const DG::ButtonClickEvent& event) override;
    void PanelOpened(const DG::PanelOpenEvent& event) override;
    void PanelResized(const DG::PanelResizeEvent& event) override;
    void PanelCloseRequested(const DG::PanelCloseRequestEvent& event, bool* accepted) override;

private:
    enum Tool : size_t { WallTool, SlabTool, RoofTool, TextureFolderTool, ToolCount };

    struct ToolEntry {
        std::shared_ptr<DG::IconButton> button;
        std::shared_ptr<DG::LeftText> leftLabel;
        std::shared_ptr<DG::CenterText> centerLabel;
    };

    // Pixels of the client area.
    static constexpr short kIconSize = 30;
    static constexpr short kLabelWidth = 52;
    static constexpr short kLabelHeight = 16;
    static constexpr short kCentredIconX = 11;
    static constexpr short kCenterLabelY = 31;
    static constexpr short kLeftLabelX = 33;
    static constexpr short kLeftLabelY = 8;

    struct Grid {
        int columns = 0;
        int rows = 0;
        int cellWidth = 0;
        int cellHeight = 0;
    };

    void AddTool(short x, short y, Int32 iconId, const GS::UniString& caption, bool enabled);

    // The layout, in PaletteLayout.cpp.
    void Relayout();
    bool LayoutLabelsRight();
    bool LayoutLabelsUnder();
    void LayoutIconsOnly();
    bool FitGrid(int itemWidth, int itemHeight, Grid& grid) const;
    void PlaceTools(const Grid& grid, bool centreMode, bool sideLabels, int marginX, int marginY);
    void PlaceTool(int x, int y, size_t index, bool centreMode, bool sideLabels, int cellWidth);
    void ShowLeftLabels();
    void HideLeftLabels();
    void ShowCenterLabels();
    void HideCenterLabels();

    std::vector<ToolEntry> tools;
    std::vector<int> disabledTools;
};

// Does not show the palette, and does nothing when it exists.
void CreateTilingPalette();
void DestroyTilingPalette();
// Null when there is none.
TilingPalette* GetTilingPalette();

GSErrCode TilingPaletteControlCallback(Int32 referenceId, PaletteMessage message, void* parameter);
