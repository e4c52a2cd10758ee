// The dialog library's palettes and their items. There is no screen, but all state is real, and the members
// named User... go the way of a user's click or drag.
#pragma once

#include "DG/Dialogs.hpp"
#include "GS/Guid.hpp"

#include <vector>

namespace DG {

class Item;
class IconButton;
class Panel;

struct PanelOpenEvent {};
struct PanelResizeEvent {};
struct PanelCloseRequestEvent {};

class PanelObserver {
public:
    virtual ~PanelObserver() = default;
    virtual void PanelOpened(const PanelOpenEvent& event) = 0;
    virtual void PanelResized(const PanelResizeEvent& event) = 0;
    virtual void PanelCloseRequested(const PanelCloseRequestEvent& event, bool* accepted) = 0;
};

class ButtonClickEvent {
public:
    explicit ButtonClickEvent(IconButton& button) : source(&button) {}
    IconButton* GetSource() const { return source; }

private:
    IconButton* source;
};

class ButtonItemObserver {
public:
    virtual ~ButtonItemObserver() = default;
    virtual void ButtonClicked(const ButtonClickEvent& event) = 0;
};

// Items enter their panel when they are made and leave it when they are destroyed; the panel must outlive them.
class Panel {
public:
    Panel() = default;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
    virtual ~Panel() = default;

    void Attach(PanelObserver& newObserver) { observer = &newObserver; }
    void Detach(PanelObserver& oldObserver);
    void EnableItems();
    void DisableItems();
    void RedrawItems() { ++redraws; }

    const std::vector<Item*>& GetItems() const { return items; }
    int GetRedrawCount() const { return redraws; }

protected:
    PanelObserver* observer = nullptr;

private:
    friend class Item;
    std::vector<Item*> items;
    short lastItemId = 0;
    int redraws = 0;
};

class Dialog : public Panel {
public:
    void SetTitle(const GS::UniString& text) { title = text; }
    const GS::UniString& GetTitle() const { return title; }
    void SetMinClientSize(short width, short height);
    short GetClientWidth() const { return client.width; }
    short GetClientHeight() const { return client.height; }

protected:
    Rect client{};
    short minWidth = 0;
    short minHeight = 0;

private:
    GS::UniString title;
};

class ModelessBase : public Dialog {
public:
    // Opens the panel: from here on its observers hear from it.
    void BeginEventProcessing();
    void Show(std::uint16_t /*placement*/) { visible = true; }
    void Hide() { visible = false; }
    bool IsVisible() const { return visible; }
    bool IsProcessingEvents() const { return processing; }

private:
    bool visible = false;
    bool processing = false;
};

// The show argument that leaves a palette where it is.
constexpr std::uint16_t kKeepPlacement = 0x8000;

class Palette : public ModelessBase {
public:
    enum class GrowType : short { WidthAndHeight = 3 };
    enum class CloseType : short { CloseBox = 4 };

    Palette(const Rect& rect, const GS::Guid& paletteId, GrowType growType, CloseType closeType);
    ~Palette() override;

    // Null when no such palette exists.
    static Palette* Find(const GS::Guid& paletteId);

    void UserResize(short width, short height);
    void UserClose();

private:
    GS::Guid guid;
};

class ItemBase {
public:
    explicit ItemBase(short itemId) : id(itemId) {}
    ItemBase(const ItemBase&) = delete;
    ItemBase& operator=(const ItemBase&) = delete;
    virtual ~ItemBase() = default;

    short GetId() const { return id; }

private:
    short id;
};

class Item : public ItemBase {
public:
    Item(Panel& owner, const Rect& place);
    ~Item() override;

    void Enable() { enabled = true; }
    void Disable() { enabled = false; }
    void SetStatus(bool enable) { enabled = enable; }
    bool IsEnabled() const { return enabled; }
    void Show() { visible = true; }
    void Hide() { visible = false; }
    bool IsVisible() const { return visible; }
    void SetPosition(short x, short y);
    void SetWidth(short width) { rect.width = width; }
    const Rect& GetRect() const { return rect; }

private:
    Panel& panel;
    Rect rect;
    bool enabled = true;
    bool visible = true;
};

struct Icon {
    Icon() = default;
    Icon(GSResModule module, Int32 id) : image(RS::ReadImage(module, id)) {}

    std::string_view image;
};

class IconButton : public Item {
public:
    using Item::Item;

    void SetIcon(const Icon& newIcon) { icon = newIcon; }
    const Icon& GetIcon() const { return icon; }
    void Attach(ButtonItemObserver& newObserver) { observer = &newObserver; }

    // False, and nothing happens, when the button is hidden or disabled.
    bool UserClick();

private:
    Icon icon;
    ButtonItemObserver* observer = nullptr;
};

class StaticText : public Item {
public:
    using Item::Item;

    void SetText(const GS::UniString& newText) { text = newText; }
    const GS::UniString& GetText() const { return text; }

private:
    GS::UniString text;
};

class LeftText : public StaticText {
public:
    using StaticText::StaticText;
};

class CenterText : public StaticText {
public:
    using StaticText::StaticText;
};

} // namespace DG
