/*
 * Loads the tile library from a folder beside the add-on's own file and writes the texture folder
 * into the library's global settings. The folder is kept in a variable here: LoadTilingLibrary
 * fills it with the default unless the changed flag is set, and a pick in the dialog replaces it
 * and sets the flag. The settings are stored only after the library was added and its wall part
 * found.
 */
#include "operation/TileLibrary.hpp"

#include "DG/Dialogs.hpp"
#include "HostQueries.hpp"
#include "Messages.hpp"
#include "TileParameters.hpp"
#include "operation/UpdateOffer.hpp"

namespace {

constexpr API_Guid kLibraryGlobalGuid = API_Guid::FromText("{2DCAFC99-093C-4B1E-9894-B68B8BC6DA02}");

IO::Location texturesFolder;
bool texturesFolderChanged = false;

IO::Location TileLibraryFolder()
{
    IO::Location location;
    ACAPI_GetOwnLocation(&location);
    location.RemoveLastName();
    location.AppendName("zelvo_Tiling");
    return location;
}

void SetDefaultTexturesFolder()
{
    IO::Location location = TileLibraryFolder();
    location.AppendName("textures");
    ACAPI_WriteReport(location.ToPath(), /*withAlert=*/false);
    texturesFolder = location;
}

void StoreLibraryGlobalSettings()
{
    LibraryGlobals options;
    GetLibraryGlobalOptions(*options);
    const std::span<API_LibraryGlobal> entries = GS::PointerItems(options->entries);
    const auto entry = std::ranges::find(entries, kLibraryGlobalGuid, &API_LibraryGlobal::guid);
    if (entry == entries.end())
        return;

    // A path that does not fit leaves the function before ChangeLibraryGlobalOptions, so nothing
    // is sent back to the host.
    for (API_AddParType* parameter : ParametersNamed(entry->params, "texturesPath")) {
        // A shortened path would name another folder.
        if (!SetFieldText(parameter->value.text, texturesFolder.ToPath().Units())) {
            ShowMessage(Message::TexturePathTooLong);
            return;
        }
    }
    ChangeLibraryGlobalOptions(*options);
}

bool InvokeFolderDialog(IO::Location& location)
{
    [[maybe_unused]] const FTM::FileTypeManager fileTypes{"MyManager"};
    DG::FolderDialog dialog;
    dialog.SetFolder(location);
    if (!dialog.Invoke())
        return false;
    location = dialog.GetFolder();
    return true;
}

bool PickTexturesFolder()
{
    // A copy goes to the dialog, so a cancel leaves the folder alone. Confirming the same folder
    // counts as no pick, and the flag stays as it was.
    IO::Location candidate = texturesFolder;
    if (!InvokeFolderDialog(candidate) || candidate == texturesFolder)
        return false;
    texturesFolder = candidate;
    SetTexturesFolderChanged(true);
    return true;
}

} // namespace

void LoadTilingLibrary()
{
    CheckForUpdate();
    if (AddLibrary(TileLibraryFolder()) != NoError || !FindLibraryPart(tileLibPartIds.wall)) {
        ShowMessage(Message::LibraryNotLoaded);
        return;
    }
    if (!IsTexturesFolderChanged())
        SetDefaultTexturesFolder();
    StoreLibraryGlobalSettings();
}

void ChooseTexturesFolder()
{
    if (PickTexturesFolder())
        AddLibrary(texturesFolder);
}

bool IsTexturesFolderChanged()
{
    return texturesFolderChanged;
}

void SetTexturesFolderChanged(bool changed)
{
    texturesFolderChanged = changed;
}
