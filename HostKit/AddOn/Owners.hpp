// One owning type for each kind of record in which the host hands out memory.
#pragma once

#include "AddOn/AddOnInterface.hpp"

#include <utility>

// Starts as a zero-filled record for a service to fill, and releases what it then holds.
template <typename Record, auto Release>
class Owned {
public:
    Owned() = default;
    // Leaves the source zero-filled, so its destructor finds nothing to release and the memory is
    // released once. Declaring the moves also rules out copies, which would release the same
    // handles twice.
    Owned(Owned&& other) noexcept : record(std::exchange(other.record, {})) {}
    Owned& operator=(Owned&& other) noexcept
    {
        // The old contents move to the other owner and are released when that one is destroyed,
        // not here.
        std::swap(record, other.record);
        return *this;
    }
    ~Owned() { Release(&record); }

    Record* Get() { return &record; }
    const Record* Get() const { return &record; }
    Record& operator*() { return record; }
    const Record& operator*() const { return record; }
    Record* operator->() { return &record; }
    const Record* operator->() const { return &record; }

private:
    Record record{};
};

inline void ReleaseMarquee(API_SelectionInfo* info)
{
    BMKillHandle(&info->marquee);
}

inline void ReleaseStories(API_StoryInfo* info)
{
    BMKillHandle(&info->stories);
}

inline void ReleaseActualParameters(API_GetParamsType* actual)
{
    ACAPI_DisposeAddParHdl(&actual->params);
}

inline void ReleaseLibraryGlobals(API_LibraryGlobals* globals)
{
    // The parameter handles must go first, because they are stored in the block that is freed
    // below. Null entries give an empty span, so a record that was never filled passes through
    // unharmed.
    for (API_LibraryGlobal& entry : GS::PointerItems(globals->entries))
        ACAPI_DisposeAddParHdl(&entry.params);
    BMKillPtr(globals->entries);
}

using ElementMemo = Owned<API_ElementMemo, ACAPI_DisposeElemMemoHdls>;
using ParameterList = Owned<API_AddParType**, ACAPI_DisposeAddParHdl>;
using WallRelation = Owned<API_WallRelation, ACAPI_DisposeWallRelationHdls>;
using SelectionInfo = Owned<API_SelectionInfo, ReleaseMarquee>;
using StoryInfo = Owned<API_StoryInfo, ReleaseStories>;
using ActualParameters = Owned<API_GetParamsType, ReleaseActualParameters>;
using LibraryGlobals = Owned<API_LibraryGlobals, ReleaseLibraryGlobals>;
