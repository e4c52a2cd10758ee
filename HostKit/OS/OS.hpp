// Every call to the operating system. Linux.cpp and Windows.cpp each implement all of it. Texts are UTF-8.
#pragma once

#include "GS/UniString.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace OS {

using ModuleHandle = void*;
using WindowHandle = void*;

// The loaded library or program that holds the address.
ModuleHandle ModuleOf(const void* address);
// Empty when the system cannot tell, or the path is longer than it allows.
std::filesystem::path ModulePath(ModuleHandle module);

constexpr std::string_view kIconKind = "#3";
constexpr std::string_view kIconGroupKind = "#14";
// The bytes of a resource, valid while the module is loaded; empty when there is none. A number is written "#128".
std::string_view ReadResource(ModuleHandle module, std::string_view kind, std::string_view name);

// The shell's "open" verb, and the command interpreter. On Linux neither launches anything.
void ShellOpen(WindowHandle parent, const GS::UniString& address);
void RunCommandLine(const std::string& commandLine);
constexpr std::string_view kStartCommand = "start ";

// For the host: a dynamic library, loaded for as long as the object lives.
class Library {
public:
    // Throws std::runtime_error with the system's reason.
    explicit Library(const std::filesystem::path& file);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Null when the library exports no such name.
    void* Find(const char* name) const;

private:
    void* handle;
};

// For the host: the program's arguments without its own name.
std::vector<std::string> Arguments(int count, char** values);

} // namespace OS
