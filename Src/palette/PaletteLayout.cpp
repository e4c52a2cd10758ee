// Arranges the palette's tools for any size: captions beside the icons, under them, or not at all.

#include "HostBoundary.hpp"
#include "palette/TilingPalette.hpp"

namespace {

constexpr int kGap = 2;
constexpr int kLargestMargin = 6;

// What one tool needs in a layout mode, and the most it is given.
struct Mode {
    int width;
    int height;
    int widestCell;
    int tallestCell;
};

// The sizes follow from the item constants in TilingPalette: 85 is kLeftLabelX + kLabelWidth, 33 +
// 52, and 47 is kCenterLabelY + kLabelHeight, 31 + 16. Change them together.
constexpr Mode kLabelsRight{85, 30, 137, 42};
constexpr Mode kLabelsUnder{52, 47, 64, 59};
constexpr Mode kIconsOnly{30, 30, 42, 42};

// Centres the item in its cell until the margin reaches its limit: a cell of 38 for an item of 30
// gives 4, and a cell of 60 gives 6 instead of 15.
int Margin(int cell, int item)
{
    return std::min((cell - item) / 2, kLargestMargin);
}

// Gaps lie only between cells, so there is one fewer than cells: 130 pixels for 4 cells give (130
// - 8 + 2) / 4 = 31.
int CellSize(int client, int cells)
{
    return cells > 0 ? (client - kGap * cells + kGap) / cells : 0;
}

// The type is auto because Grid is private to TilingPalette and cannot be named here. The grid is
// a copy, and callers go on to take the margins from their uncapped cells.
auto Capped(auto grid, const Mode& mode)
{
    grid.cellWidth = std::min(grid.cellWidth, mode.widestCell);
    grid.cellHeight = std::min(grid.cellHeight, mode.tallestCell);
    return grid;
}

void Move(DG::Item& item, int x, int y)
{
    item.SetPosition(static_cast<short>(x), static_cast<short>(y));
}

} // namespace

void TilingPalette::PanelOpened(const DG::PanelOpenEvent& /*event*/)
{
    PanelResized({});
}

void TilingPalette::PanelResized(const DG::PanelResizeEvent& /*event*/)
{
    Guarded([&] { Relayout(); });
}

void TilingPalette::Relayout()
{
    // The first mode that fits wins. A label mode that does not fit returns before it touches an
    // item, and LayoutIconsOnly takes whatever grid it gets.
    if (!LayoutLabelsRight() && !LayoutLabelsUnder())
        LayoutIconsOnly();
    RedrawItems();
}

bool TilingPalette::LayoutLabelsRight()
{
    Grid grid;
    if (!FitGrid(kLabelsRight.width, kLabelsRight.height, grid))
        return false;
    ShowLeftLabels();
    HideCenterLabels();
    PlaceTools(Capped(grid, kLabelsRight), /*centreMode=*/false, /*sideLabels=*/true, 0,
               Margin(grid.cellHeight, kLabelsRight.height));
    return true;
}

bool TilingPalette::LayoutLabelsUnder()
{
    Grid grid;
    if (!FitGrid(kLabelsUnder.width, kLabelsUnder.height, grid))
        return false;
    ShowCenterLabels();
    HideLeftLabels();
    PlaceTools(Capped(grid, kLabelsUnder), /*centreMode=*/true, /*sideLabels=*/false,
               Margin(grid.cellWidth, kLabelsUnder.width), Margin(grid.cellHeight, kLabelsUnder.height));
    return true;
}

void TilingPalette::LayoutIconsOnly()
{
    Grid grid;
    FitGrid(kIconsOnly.width, kIconsOnly.height, grid);
    HideLeftLabels();
    HideCenterLabels();

    Grid placed = Capped(grid, kIconsOnly);
    // One column that holds all tools can still show captions, cut to the room there is. With four
    // tools in 70 by 150 pixels neither label mode fits, the grid is 1 by 4, and each caption gets
    // 70 + 2 - 33 = 39 pixels.
    const bool sideLabels =
        grid.columns == 1 && grid.rows >= std::ssize(tools) && GetClientWidth() > kIconsOnly.widestCell;
    if (sideLabels) {
        ShowLeftLabels();
        placed.cellWidth = GetClientWidth();
    }
    PlaceTools(placed, /*centreMode=*/false, sideLabels, sideLabels ? 0 : Margin(grid.cellWidth, kIconsOnly.width),
               Margin(grid.cellHeight, kIconsOnly.height));
}

bool TilingPalette::FitGrid(int itemWidth, int itemHeight, Grid& grid) const
{
    const auto count = static_cast<int>(tools.size());
    const int width = GetClientWidth();
    const int height = GetClientHeight();
    const int across = width / (itemWidth + kGap);
    const int down = height / (itemHeight + kGap);

    // The fewest columns or rows that hold every tool with room to spare; failing that, all the cells there are.
    grid = {across, down};
    // Four tools try one line of 4, first as a column and then as a row, before two lines of 2.
    for (int lines = 1; lines <= count / 2; ++lines) {
        const int perLine = (count + lines - 1) / lines;
        if (width > lines * (itemWidth + kGap) && down * lines >= count) {
            grid = {lines, perLine};
            break;
        }
        if (height > lines * (itemHeight + kGap) && across * lines >= count) {
            grid = {perLine, lines};
            break;
        }
    }

    const bool fits = across * down >= count;
    const bool upright = grid.columns < grid.rows;
    // When not all tools fit, cells stretch only across the direction of filling. Along it they
    // keep the item's size, so that as many as possible show.
    grid.cellWidth = fits || upright ? CellSize(width, grid.columns) : itemWidth;
    grid.cellHeight = fits || !upright ? CellSize(height, grid.rows) : itemHeight;
    return fits;
}

void TilingPalette::PlaceTools(const Grid& grid, bool centreMode, bool sideLabels, int marginX, int marginY)
{
    // Only the margin across the direction of filling applies.
    const bool byColumn = grid.columns < grid.rows;
    for (size_t index = 0; index < tools.size(); ++index) {
        const auto cell = static_cast<int>(index);
        // A grid without columns or rows ends here for each tool, so the divisions below never
        // meet a zero.
        if (cell >= grid.columns * grid.rows) {
            tools[index].button->Hide();
            tools[index].leftLabel->Hide();
            tools[index].centerLabel->Hide();
            continue;
        }
        // With 2 columns and 3 rows the tool at index 3 opens the second column; with 3 columns
        // and 2 rows it opens the second row.
        const int column = byColumn ? cell / grid.rows : cell % grid.columns;
        const int row = byColumn ? cell % grid.rows : cell / grid.columns;
        PlaceTool((byColumn ? marginX : 0) + column * (grid.cellWidth + kGap),
                  (byColumn ? 0 : marginY) + row * (grid.cellHeight + kGap), index, centreMode, sideLabels,
                  grid.cellWidth);
    }
}

void TilingPalette::PlaceTool(int x, int y, size_t index, bool centreMode, bool sideLabels, int cellWidth)
{
    const ToolEntry& tool = tools[index];
    // An earlier, smaller size may have hidden the button.
    tool.button->Show();
    Move(*tool.button, centreMode ? x + kCentredIconX : x, y);
    if (centreMode) {
        Move(*tool.centerLabel, x, y + kCenterLabelY);
    } else if (sideLabels) {
        Move(*tool.leftLabel, x + kLeftLabelX, y + kLeftLabelY);
        tool.leftLabel->SetWidth(static_cast<short>(cellWidth + kGap - kLeftLabelX));
    }
}

void TilingPalette::ShowLeftLabels()
{
    for (const ToolEntry& tool : tools)
        tool.leftLabel->Show();
}

void TilingPalette::HideLeftLabels()
{
    for (const ToolEntry& tool : tools)
        tool.leftLabel->Hide();
}

void TilingPalette::ShowCenterLabels()
{
    for (const ToolEntry& tool : tools)
        tool.centerLabel->Show();
}

void TilingPalette::HideCenterLabels()
{
    for (const ToolEntry& tool : tools)
        tool.centerLabel->Hide();
}
