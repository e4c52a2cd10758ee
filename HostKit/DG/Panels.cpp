/*
 * Keeps the state of palettes and their items and passes simulated user actions on to the attached
 * observers. Palettes list themselves on construction so that Find can reach them by guid, and
 * items do the same in their panel. Resize and close requests reach an observer only after
 * BeginEventProcessing.
 */
#include "DG/Panels.hpp"

#include <algorithm>

namespace DG {
namespace {

std::vector<Palette*>& Palettes()
{
    // Made on first use, so it exists before the first palette enters it, whatever the order of
    // static initialisation.
    static std::vector<Palette*> palettes;
    return palettes;
}

} // namespace

void Panel::Detach(PanelObserver& oldObserver)
{
    if (observer == &oldObserver)
        observer = nullptr;
}

void Panel::EnableItems()
{
    for (Item* item : items)
        item->Enable();
}

void Panel::DisableItems()
{
    for (Item* item : items)
        item->Disable();
}

void Dialog::SetMinClientSize(short width, short height)
{
    minWidth = width;
    minHeight = height;
}

void ModelessBase::BeginEventProcessing()
{
    // Set before the observer is told, so a resize made from within PanelOpened is reported too.
    processing = true;
    if (observer != nullptr)
        observer->PanelOpened({});
}

Palette::Palette(const Rect& rect, const GS::Guid& paletteId, GrowType /*growType*/, CloseType /*closeType*/)
    : guid(paletteId)
{
    client = rect;
    Palettes().push_back(this);
}

Palette::~Palette()
{
    std::erase(Palettes(), this);
}

Palette* Palette::Find(const GS::Guid& paletteId)
{
    const auto found = std::ranges::find(Palettes(), paletteId, &Palette::guid);
    return found == Palettes().end() ? nullptr : *found;
}

void Palette::UserResize(short width, short height)
{
    // With a minimum of 200, a drag to 150 gives 200.
    client.width = std::max(width, minWidth);
    client.height = std::max(height, minHeight);
    if (IsProcessingEvents() && observer != nullptr)
        observer->PanelResized({});
}

void Palette::UserClose()
{
    bool accepted = true;
    if (IsProcessingEvents() && observer != nullptr)
        observer->PanelCloseRequested({}, &accepted);
}

// Numbers start at 1 in order of construction and are not reused after an item is destroyed.
Item::Item(Panel& owner, const Rect& place) : ItemBase(++owner.lastItemId), panel(owner), rect(place)
{
    panel.items.push_back(this);
}

Item::~Item()
{
    std::erase(panel.items, this);
}

void Item::SetPosition(short x, short y)
{
    rect.x = x;
    rect.y = y;
}

bool IconButton::UserClick()
{
    if (!IsVisible() || !IsEnabled())
        return false;
    if (observer != nullptr)
        observer->ButtonClicked(ButtonClickEvent(*this));
    // Also true when no observer is attached.
    return true;
}

} // namespace DG
