/*
 * Allocates blocks with their size stored in front, and builds handles as a separately allocated
 * cell that points to such a block. Both kinds go through BMReallocPtr, which asks the
 * refuseAllocation hook, clears added bytes and counts new blocks; BMKillPtr counts them down
 * again.
 */
#include "GS/Memory.hpp"

#include "HostControl.hpp"

#include <cstdlib>
#include <cstring>

namespace {

// Stands right before the bytes of every block.
struct alignas(std::max_align_t) BlockHead {
    size_t size;
};

size_t liveBlocks = 0;

BlockHead* HeadOf(void* pointer)
{
    return pointer == nullptr ? nullptr : static_cast<BlockHead*>(pointer) - 1;
}

} // namespace

size_t HostControl::LiveBlocks()
{
    return liveBlocks;
}

void* BMAllocatePtr(size_t size)
{
    return BMReallocPtr(nullptr, size);
}

void* BMReallocPtr(void* pointer, size_t size)
{
    const auto& refuse = HostControl::Hooks().refuseAllocation;
    // The size test keeps the sum with the head from overflowing.
    if (size > PTRDIFF_MAX - sizeof(BlockHead) || (refuse && refuse()))
        return nullptr;

    const bool isNew = pointer == nullptr;
    // Must be read before realloc, which may free the old block.
    const size_t oldSize = BMGetPtrSize(pointer);
    auto* head = static_cast<BlockHead*>(std::realloc(HeadOf(pointer), sizeof(BlockHead) + size));
    if (head == nullptr)
        return nullptr;
    head->size = size;
    auto* bytes = reinterpret_cast<char*>(head + 1);
    // Growing from 8 to 12 bytes clears bytes 8 to 11; a new block has an old size of 0 and is
    // cleared whole.
    if (size > oldSize)
        std::memset(bytes + oldSize, 0, size - oldSize);
    if (isNew)
        ++liveBlocks;
    return bytes;
}

size_t BMGetPtrSize(const void* pointer)
{
    return pointer == nullptr ? 0 : (static_cast<const BlockHead*>(pointer) - 1)->size;
}

void BMKillPtr(void* pointer)
{
    if (pointer == nullptr)
        return;
    std::free(HeadOf(pointer));
    --liveBlocks;
}

GSHandle BMAllocateHandle(size_t size)
{
    // The cell comes straight from malloc, so a handle adds one to the live count, not two.
    auto* handle = static_cast<GSHandle>(std::malloc(sizeof(char*)));
    if (handle == nullptr)
        return nullptr;
    *handle = static_cast<char*>(BMAllocatePtr(size));
    if (*handle != nullptr)
        return handle;
    std::free(handle);
    return nullptr;
}

GSHandle BMReallocHandle(GSHandle handle, size_t size, UInt32 /*flags*/, UInt32 /*failureAction*/)
{
    if (handle == nullptr)
        return BMAllocateHandle(size);
    // The block may move, but the cell stays, so copies of the handle remain valid while pointers
    // to the bytes may not.
    void* bytes = BMReallocPtr(*handle, size);
    if (bytes == nullptr)
        return nullptr;
    *handle = static_cast<char*>(bytes);
    return handle;
}

size_t BMGetHandleSize(GSHandle handle)
{
    return handle == nullptr ? 0 : BMGetPtrSize(*handle);
}

void BMKillHandle(GSHandle* handle)
{
    if (*handle == nullptr)
        return;
    BMKillPtr(**handle);
    std::free(*handle);
    *handle = nullptr;
}
