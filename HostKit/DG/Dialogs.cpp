/*
 * Runs modal dialogs, folder choices and alerts by asking the hooks in HostControl for the user's
 * part. DGModalDialog builds a dialog from its resource, announces it to the add-on's callback and
 * lets the workDialog hook click its items. Each click goes back to the callback, whose first
 * answer other than 0 becomes the result. While a dialog runs, openDialog lets DGSetItemText reach
 * it.
 */
#include "DG/Dialogs.hpp"

#include "HostControl.hpp"

#include <memory>

namespace {

DG::ModalDialog* openDialog = nullptr;

DG::Rect ReadRect(RS::Reader& resource)
{
    // Braces evaluate their parts from left to right, so the reads follow the order in the
    // resource. Parentheses would not promise that.
    return {resource.Short(), resource.Short(), resource.Short(), resource.Short()};
}

} // namespace

namespace DG {

void ModalDialog::Click(short item)
{
    // Once an answer such as 2 is stored, later clicks no longer reach the callback.
    if (result == 0)
        result = callback(kDialogItemClicked, id, item, userData, 0);
}

bool FolderDialog::SetFolder(const IO::Location& start)
{
    folder = start;
    return !start.IsEmpty();
}

bool FolderDialog::Invoke()
{
    const auto& choose = HostControl::Hooks().chooseFolder;
    const std::optional<IO::Location> chosen = choose ? choose(folder) : std::nullopt;
    if (chosen)
        folder = *chosen;
    return chosen.has_value();
}

} // namespace DG

void DGResetDialogRectangles()
{
    // Without a screen a dialog always opens where its resource puts it, so there is nothing to forget.
}

short DGModalDialog(GSResModule dialogModule, short id, GSResModule pictureModule, DGDialogCallback callback,
                    std::intptr_t userData)
{
    RS::Reader resource(dialogModule, "GSDG", id);
    if (resource.AtEnd())
        return 0;
    DG::ModalDialog dialog{id, callback, userData, ReadRect(resource), resource.Text()};
    while (!resource.AtEnd()) {
        dialog.items.push_back({DG::ModalDialog::ItemKind{resource.Short()}, ReadRect(resource),
                                RS::ReadImage(pictureModule, resource.Short()), resource.Text()});
    }

    const auto close = [](DG::ModalDialog*) { openDialog = nullptr; };
    // Set before the callback hears kDialogOpened, so that it can already fill in item texts. The
    // deleter frees nothing, as the dialog is a local; it clears openDialog on every way out,
    // exceptions included.
    const std::unique_ptr<DG::ModalDialog, decltype(close)> open(openDialog = &dialog);
    callback(kDialogOpened, id, 0, userData, 0);
    if (const auto& work = HostControl::Hooks().workDialog)
        work(dialog);
    return dialog.result;
}

void DGSetItemText(short dialogId, short item, const GS::UniString& text)
{
    if (openDialog != nullptr && openDialog->id == dialogId && item >= 1 && item <= std::ssize(openDialog->items))
        openDialog->items[static_cast<size_t>(item - 1)].text = text;
}

short DGAlert(short type, const GS::UniString& title, const GS::UniString& largeText, const GS::UniString& smallText,
              const GS::UniString& firstButton, const GS::UniString& secondButton, const GS::UniString& thirdButton)
{
    DG::Alert alert{type, title, largeText, smallText, {firstButton, secondButton, thirdButton}};
    // Closes the gaps, so numbers count only the buttons left: with the second text empty, the
    // third button answers 2.
    std::erase(alert.buttons, GS::UniString());
    const auto& answer = HostControl::Hooks().answerAlert;
    return answer ? answer(alert) : short{0};
}
