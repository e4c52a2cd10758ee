// The host's end of the kit's libraries: who answers dialogs and who hears output. Not for the add-on.
#pragma once

#include "DG/Dialogs.hpp"
#include "IO/Location.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace HostControl {

// Any hook may be empty: output is then dropped, and dialogs are cancelled.
struct KitHooks {
    std::function<void(std::string_view text)> debugOutput;
    std::function<void(const std::string& address)> addressOpened;
    std::function<bool()> refuseAllocation;
    // Answers the number of the chosen button, from 1.
    std::function<short(const DG::Alert& alert)> answerAlert;
    std::function<std::optional<IO::Location>(const IO::Location& start)> chooseFolder;
    // Works the dialog's items; the dialog closes at the latest when this returns.
    std::function<void(DG::ModalDialog& dialog)> workDialog;
};

KitHooks& Hooks();

// Tell the addressOpened hook of an address, or of the address that a command line starts.
void NoteOpened(const std::string& address);
void NoteCommandLine(const std::string& commandLine);

// The memory manager's handles and pointers that have not been released.
size_t LiveBlocks();

} // namespace HostControl
