/*
 * Holds the one shared set of hooks and reports opened addresses to it.
 */
#include "HostControl.hpp"

#include "OS/OS.hpp"

namespace HostControl {

KitHooks& Hooks()
{
    static KitHooks hooks;
    return hooks;
}

void NoteOpened(const std::string& address)
{
    if (Hooks().addressOpened)
        Hooks().addressOpened(address);
}

void NoteCommandLine(const std::string& commandLine)
{
    // Passes on what follows the prefix; other command lines are ignored.
    if (commandLine.starts_with(OS::kStartCommand))
        NoteOpened(commandLine.substr(OS::kStartCommand.size()));
}

} // namespace HostControl
