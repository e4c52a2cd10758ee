// The add-on's four entry points, and the small callbacks that start-up installs.

#include "HostBoundary.hpp"
#include "HostServices.hpp"
#include "Messages.hpp"
#include "Tiling/MenuCommands.hpp"
#include "operation/ElementEvents.hpp"
#include "operation/TileLibrary.hpp"
#include "palette/TilingPalette.hpp"

namespace {

constexpr Int32 kAddOnType = 2;
constexpr Int32 kNamePosition = 1;
constexpr Int32 kDescriptionPosition = 2;
constexpr Int32 kMenuPosition = 0;
constexpr Int32 kSecondMenuPosition = 12;
constexpr UInt32 kEveryProjectEvent = 0xFFFFFFFF;
constexpr UInt32 kPaletteControlFlags = 0x97;

GSErrCode ProjectEventHandler(UInt32 /*event*/, Int32 /*parameter*/)
{
    return NoError;
}

// Does nothing while there is no palette, and reports success whatever the update returns.
GSErrCode SelectionChangeHandler(const API_Neig* /*last*/)
{
    if (TilingPalette* palette = GetTilingPalette())
        Guarded([&] { palette->UpdateToolStates(); });
    return NoError;
}

} // namespace

// The type is returned even when the texts could not be read.
Int32 CheckEnvironment(API_EnvirParams* environment)
{
    Guarded([&] {
        environment->name = ReadText(StringList::AddOnInfo, kNamePosition);
        environment->description = ReadText(StringList::AddOnInfo, kDescriptionPosition);
    });
    return kAddOnType;
}

// Both menus are registered before the library, and the library's result is the one passed on.
GSErrCode RegisterInterface()
{
    return Guarded([] {
        RegisterMenu(StringList::Menu, 0, kMenuPosition, 0);
        RegisterMenu(StringList::SecondMenu, StringList::SecondMenu, kSecondMenuPosition, 0);
        return RegisterBuiltInLibrary();
    });
}

GSErrCode Initialize()
{
    return Guarded([] {
        // Keeps the add-on loaded between calls, so that the handlers installed below and the
        // palette's state stay in memory.
        ACAPI_KeepInMemory(true);
        InstallMenuHandler(StringList::Menu, MenuCommandHandler);
        // One handler serves both changes to observed elements and the creation of new ones of the
        // two types named below.
        InstallElementObserver(ElementEventHandler);
        CatchProjectEvent(kEveryProjectEvent, ProjectEventHandler);
        CatchNewElement({ElementType::Wall, 0}, ElementEventHandler);
        CatchNewElement({ElementType::Owned, 0}, ElementEventHandler);
        CatchSelectionChange(SelectionChangeHandler);
        // The code is kept rather than returned at once, so that the textures flag is cleared even
        // when the palette could not be registered.
        const GSErrCode result =
            ACAPI_RegisterModelessWindow(paletteRefId, TilingPaletteControlCallback, kPaletteControlFlags, paletteGuid);
        SetTexturesFolderChanged(false);
        return result;
    });
}

GSErrCode FreeData()
{
    // The result is dropped: unloading reports success even if the palette was not registered.
    Guarded([] { return ACAPI_UnregisterModelessWindow(paletteRefId); });
    return NoError;
}
