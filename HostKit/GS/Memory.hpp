// The memory manager: every handle and pointer that passes between host and add-on comes from here.
// Allocations answer null when they fail; a failed reallocation leaves the old block as it was.
#pragma once

#include "GS/Types.hpp"

#include <cstddef>
#include <span>

using GSHandle = char**;

// Reallocation flag: the block keeps its contents, and what is added is zero.
constexpr UInt32 kReallocClearAdded = 2;
constexpr UInt32 kNoFailureAction = 0;

GSHandle BMAllocateHandle(size_t size);
GSHandle BMReallocHandle(GSHandle handle, size_t size, UInt32 flags, UInt32 failureAction);
size_t BMGetHandleSize(GSHandle handle);
void BMKillHandle(GSHandle* handle);

void* BMAllocatePtr(size_t size);
void* BMReallocPtr(void* pointer, size_t size);
size_t BMGetPtrSize(const void* pointer);
void BMKillPtr(void* pointer);

template <typename Item>
void BMKillHandle(Item*** handle)
{
    auto bytes = reinterpret_cast<GSHandle>(*handle);
    BMKillHandle(&bytes);
    *handle = nullptr;
}

namespace GS {

// The whole items in a handle; none in a null handle.
template <typename Item>
std::span<Item> HandleItems(Item** handle)
{
    if (handle == nullptr)
        return {};
    return {*handle, BMGetHandleSize(reinterpret_cast<GSHandle>(handle)) / sizeof(Item)};
}

// The whole items in a block from BMAllocatePtr; none in a null pointer.
template <typename Item>
std::span<Item> PointerItems(Item* pointer)
{
    return {pointer, BMGetPtrSize(pointer) / sizeof(Item)};
}

} // namespace GS
