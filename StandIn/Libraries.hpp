// The project's library parts. A part is a small JSON file, *.part in a folder:
// {"id": unique ID, "global": true for a library-global object, "parameters": {name: number, text or rows}}.
#pragma once

#include "Elements.hpp"
#include "IO/Location.hpp"

namespace StandIn {

struct LibraryPart {
    std::string uniqueId;
    bool global = false;
    Parameters parameters{};
    IO::Location location{};
};

struct Libraries {
    // False when the description is not a part's. A part that is loaded already stays as it is.
    bool AddPart(std::string_view description, const IO::Location& location);
    // False when there is no such folder.
    bool AddFolder(const IO::Location& folder);

    // Null when there is no such part. Indices count from 1.
    const LibraryPart* Part(Int32 index) const;

    std::vector<LibraryPart> parts;
    std::vector<IO::Location> folders;
};

} // namespace StandIn
