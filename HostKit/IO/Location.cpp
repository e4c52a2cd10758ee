/*
 * Turns a location into text, edits its last name and gives locations on the heap their memory
 * from the memory manager.
 */
#include "IO/Location.hpp"

#include "GS/Memory.hpp"

#include <new>

namespace IO {

GS::UniString Location::ToPath() const
{
    const std::u8string text = path.u8string();
    return GS::UniString(std::string(text.begin(), text.end()));
}

void Location::RemoveLastName()
{
    path = path.parent_path();
}

void Location::AppendName(std::string_view name)
{
    if (!IsEmpty())
        path /= GS::UniString(name).Units();
}

void* Location::operator new(size_t size)
{
    void* location = BMAllocatePtr(size);
    // The language does not let a throwing operator new report failure by returning null.
    if (location == nullptr)
        throw std::bad_alloc();
    return location;
}

void Location::operator delete(void* location)
{
    BMKillPtr(location);
}

} // namespace IO
