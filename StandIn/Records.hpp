// Turns the project's elements into the host's records and handles, and parameter lists back.
#pragma once

#include "API/Records.hpp"
#include "Project.hpp"

#include <new>

namespace StandIn {

API_Element RecordOf(const Project& project, const Entry& entry);
Parameters ReadParameters(API_AddParType** list);
void ReleaseParameters(API_AddParType*** list);

// Makes the handles that one service call hands out. A failed allocation throws std::bad_alloc, and the handles made
// before it are then released, so a service writes to its caller's record only when it has them all.
class Handout {
public:
    Handout() = default;
    Handout(const Handout&) = delete;
    Handout& operator=(const Handout&) = delete;
    ~Handout();

    template <typename Item>
    Item** Copy(const std::vector<Item>& items)
    {
        GSHandle handle = made.emplace_back(BMAllocateHandle(items.size() * sizeof(Item)));
        if (handle == nullptr)
            throw std::bad_alloc();
        std::ranges::copy(items, reinterpret_cast<Item*>(*handle));
        return reinterpret_cast<Item**>(handle);
    }

    API_AddParType** ParameterList(const Parameters& parameters);
    API_ElementMemo Polygon(const Loop& outline, const std::vector<Loop>& holes);
    API_WallRelation Relation(const WallPlan& plan);

private:
    std::vector<GSHandle> made;
    int exceptionsBefore = std::uncaught_exceptions();
};

} // namespace StandIn
