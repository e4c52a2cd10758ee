/*
 * Runs the command that belongs to a chosen menu item. MenuCommandHandler is the way in: it resets
 * the dialog rectangles, then has RunUndoable call RunMenuCommand, which picks the action by item
 * index.
 */
#include "Tiling/MenuCommands.hpp"

#include "AddOn/AddOnInterface.hpp"
#include "DG/Dialogs.hpp"
#include "HostBoundary.hpp"
#include "Product.hpp"
#include "operation/TileLibrary.hpp"
#include "palette/TilingPalette.hpp"

namespace {

enum class MenuItem : Int32 { LoadLibrary = 1, UserGuide = 2, About = 3 };

constexpr short kAboutDialog = 32501;
constexpr short kVersionItem = 2;
constexpr short kOkItem = 3;

void ShowTilingPalette()
{
    // Creation comes first, and the palette is then looked up again, so a creation that left none
    // behind shows nothing.
    CreateTilingPalette();
    if (TilingPalette* palette = GetTilingPalette())
        palette->Show(DG::kKeepPlacement);
}

void OpenUserGuide()
{
    OS::RunCommandLine(std::string(OS::kStartCommand) + Product::kUserGuideAddress);
}

// The four numbers are joined with dots, as in 3.9.1.1.
GS::UniString VersionText()
{
    using std::to_string;
    return GS::UniString("Version: " + to_string(Product::kMajor) + "." + to_string(Product::kMinor) + "." +
                         to_string(Product::kPatch) + "." + to_string(Product::kBuild) + " Date: " + Product::kDate);
}

short AboutDialogCallback(short message, short /*dialogId*/, short item, std::intptr_t /*userData*/,
                          std::intptr_t /*messageData*/)
{
    // The version text is composed at run time, so it is put into its item as the dialog opens.
    if (message == kDialogOpened)
        Guarded([] { DGSetItemText(kAboutDialog, kVersionItem, VersionText()); });
    // A nonzero answer closes the dialog, so only a click on OK does that from here.
    return message == kDialogItemClicked && item == kOkItem ? 1 : 0;
}

void ShowAboutDialog()
{
    DGModalDialog(ACAPI_GetOwnResModule(), kAboutDialog, ACAPI_GetOwnResModule(), AboutDialogCallback, 0);
}

GSErrCode RunMenuCommand(const API_MenuParams& parameters)
{
    // An index that matches no item runs nothing. The actions' own failures are not passed on
    // either: the result is NoError in each case.
    switch (MenuItem{parameters.itemIndex}) {
    case MenuItem::LoadLibrary:
        // The palette opens whatever became of the library.
        Guarded(LoadTilingLibrary);
        ShowTilingPalette();
        break;
    case MenuItem::UserGuide:
        OpenUserGuide();
        break;
    case MenuItem::About:
        ShowAboutDialog();
        break;
    }
    return NoError;
}

} // namespace

GSErrCode MenuCommandHandler(const API_MenuParams* parameters)
{
    return Guarded([&] {
        DGResetDialogRectangles();
        return RunUndoable([&] { return RunMenuCommand(*parameters); });
    });
}
