/*
 * Finds modules, their paths and their embedded resources through the dynamic linker, and loads
 * libraries for the host. A resource lookup starts at a module's base address, walks its program
 * headers to the note segments in memory, and scans each for an owner name. Opening an address or
 * running a command is only noted with HostControl.
 */
#include "OS/OS.hpp"

#include "HostControl.hpp"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <span>
#include <stdexcept>

namespace OS {
namespace {

// Names and contents of notes fill multiples of four bytes: 5 becomes 8, and 8 stays 8.
size_t Padded(size_t size)
{
    return (size + 3) / 4 * 4;
}

// Each resource is an ELF note whose owner is "kind/name": like a Windows resource, it is found without an export.
std::string_view FindNote(std::string_view notes, const std::string& owner)
{
    while (notes.size() >= sizeof(Elf64_Nhdr)) {
        Elf64_Nhdr head;
        std::memcpy(&head, notes.data(), sizeof head);
        const size_t contents = sizeof head + Padded(head.n_namesz);
        const size_t next = contents + Padded(head.n_descsz);
        // A note that claims more bytes than are left ends the search, which also keeps the substr
        // calls below within range.
        if (next > notes.size())
            break;
        // The stored name size counts the closing zero, so STRS/#5 is compared as 8 bytes.
        if (notes.substr(sizeof head, head.n_namesz) == std::string_view(owner.c_str(), owner.size() + 1))
            return notes.substr(contents, head.n_descsz);
        notes.remove_prefix(next);
    }
    return {};
}

} // namespace

ModuleHandle ModuleOf(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

std::filesystem::path ModulePath(ModuleHandle module)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(module, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return {};
    // The linker's entry for the program itself has an empty name.
    const bool isProgram = *map->l_name == '\0';
    std::error_code error;
    if (isProgram)
        return std::filesystem::read_symlink("/proc/self/exe", error);
    // Only the file system knows where "link/.." leads. A file that is itself a link stays in its own folder.
    const std::filesystem::path file = std::filesystem::absolute(map->l_name, error);
    return std::filesystem::weakly_canonical(file.parent_path(), error) / file.filename();
}

std::string_view ReadResource(ModuleHandle module, std::string_view kind, std::string_view name)
{
    if (module == nullptr)
        return {};
    const auto* image = static_cast<const char*>(module);
    const auto* head = static_cast<const Elf64_Ehdr*>(module);
    // Only in a position-independent image are segment addresses offsets from the base, as the
    // addition below needs.
    if (head->e_type != ET_DYN)
        return {};
    const std::string owner = std::string(kind).append("/").append(name);
    for (const Elf64_Phdr& segment :
         std::span(reinterpret_cast<const Elf64_Phdr*>(image + head->e_phoff), head->e_phnum)) {
        if (segment.p_type != PT_NOTE)
            continue;
        if (const auto bytes = FindNote({image + segment.p_vaddr, segment.p_memsz}, owner); !bytes.empty())
            return bytes;
    }
    return {};
}

void ShellOpen(WindowHandle /*parent*/, const GS::UniString& address)
{
    HostControl::NoteOpened(address.ToUtf8());
}

void RunCommandLine(const std::string& commandLine)
{
    HostControl::NoteCommandLine(commandLine);
}

// Given a name without a slash, dlopen would search the system's library folders, so the path is
// made absolute.
Library::Library(const std::filesystem::path& file) : handle(dlopen(std::filesystem::absolute(file).c_str(), RTLD_NOW))
{
    if (handle == nullptr)
        throw std::runtime_error(dlerror());
}

Library::~Library()
{
    dlclose(handle);
}

void* Library::Find(const char* name) const
{
    return dlsym(handle, name);
}

std::vector<std::string> Arguments(int count, char** values)
{
    // With a count of 0, min keeps the start from passing the end, and the list is empty.
    return {values + std::min(count, 1), values + count};
}

} // namespace OS
