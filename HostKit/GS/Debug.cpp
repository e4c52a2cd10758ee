/*
 * Formats debug messages into a fixed buffer and hands them to the debugOutput hook.
 */
#include "GS/Debug.hpp"

#include "HostControl.hpp"

#include <cstdarg>
#include <cstdio>

bool DBIsListening()
{
    return static_cast<bool>(HostControl::Hooks().debugOutput);
}

void DBPrintf(const char* format, ...)
{
    if (!DBIsListening())
        return;
    char text[1024]; // Holds three of the longest numbers that "%f" writes.
    va_list arguments;
    va_start(arguments, format);
    // Cuts longer output to 1023 characters and a terminating zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    HostControl::Hooks().debugOutput(text);
}
