// The place of a file or folder.
#pragma once

#include "GS/UniString.hpp"

#include <filesystem>

namespace IO {

class Location {
public:
    Location() = default;
    explicit Location(std::filesystem::path where) : path(std::move(where)) {}
    explicit Location(const GS::UniString& text) : path(text.Units()) {}

    bool IsEmpty() const { return path.empty(); }
    GS::UniString ToPath() const;
    const std::filesystem::path& Native() const { return path; }

    void RemoveLastName();
    // An empty location stays empty, so that it never comes to mean a place in the working folder.
    void AppendName(std::string_view name);

    bool operator==(const Location&) const = default;

    // The host hands locations to the add-on, so those on the heap belong to the memory manager.
    static void* operator new(size_t size);
    static void operator delete(void* location);

private:
    std::filesystem::path path;
};

} // namespace IO
