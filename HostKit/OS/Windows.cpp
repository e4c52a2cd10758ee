/*
 * Answers module, resource, shell and argument requests with Win32 calls, converting between UTF-8
 * and the system's 16-bit units. Opened addresses and command lines are noted with HostControl
 * first and then carried out. Module handles are borrowed, while a Library owns the reference that
 * its constructor takes and its destructor gives back.
 */
#include "OS/OS.hpp"

#include "HostControl.hpp"

#include <cstdlib>
#include <stdexcept>

#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

namespace OS {
namespace {

constexpr WORD kResourceLanguage = 1033;

// Wide copies unit by unit, which is right only while both character types have the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Wide(const GS::UniString& text)
{
    return {text.Units().begin(), text.Units().end()};
}

} // namespace

ModuleHandle ModuleOf(const void* address)
{
    // Stays null when no module holds the address. The reference count is left unchanged, so there
    // is nothing to free.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

std::filesystem::path ModulePath(ModuleHandle module)
{
    wchar_t path[MAX_PATH + 1];
    // A path that is too long fills the buffer and gives MAX_PATH + 1, hence the empty answer. A
    // failure gives 0, which makes an empty path too.
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), path, MAX_PATH + 1);
    return length > MAX_PATH ? std::filesystem::path() : std::filesystem::path(path, path + length);
}

std::string_view ReadResource(ModuleHandle module, std::string_view kind, std::string_view name)
{
    const auto image = static_cast<HMODULE>(module);
    // FindResourceExW reads a name such as #128 as the number 128.
    const HRSRC resource =
        FindResourceExW(image, Wide(GS::UniString(kind)).c_str(), Wide(GS::UniString(name)).c_str(), kResourceLanguage);
    const HGLOBAL loaded = resource != nullptr ? LoadResource(image, resource) : nullptr;
    if (loaded == nullptr)
        return {};
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(image, resource)};
}

void ShellOpen(WindowHandle parent, const GS::UniString& address)
{
    HostControl::NoteOpened(address.ToUtf8());
    ShellExecuteW(static_cast<HWND>(parent), L"open", Wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void RunCommandLine(const std::string& commandLine)
{
    HostControl::NoteCommandLine(commandLine);
    std::system(commandLine.c_str());
}

Library::Library(const std::filesystem::path& file)
{
    SetErrorMode(SEM_FAILCRITICALERRORS); // A file that is no library must not put up a message box.
    // With this flag the library's own folder is searched first for its dependencies, and the path
    // must be absolute.
    handle = LoadLibraryExW(std::filesystem::absolute(file).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (handle == nullptr)
        throw std::runtime_error("Windows error " + std::to_string(GetLastError()));
}

Library::~Library()
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

void* Library::Find(const char* name) const
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

// The arguments of main are in the system's code page, which cannot hold every path.
std::vector<std::string> Arguments(int count, char** /*values*/)
{
    // Overwrites count with the number of arguments found here. On failure the null result skips
    // the loop.
    wchar_t** values = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; values != nullptr && i < count; ++i) {
        const std::wstring_view value = values[i];
        arguments.push_back(GS::UniString(std::u16string(value.begin(), value.end())).ToUtf8());
    }
    LocalFree(values);
    return arguments;
}

} // namespace OS
