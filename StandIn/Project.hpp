// The building in memory: its elements, their links, and the walls' bodies.
#pragma once

#include "WallBody.hpp"

#include <unordered_map>

namespace StandIn {

struct Entry;

struct Link {
    Entry* to;
    UInt32 flags;
    // Counts up over the whole project.
    size_t order;
};

struct Entry {
    // Counts from 1 in the order of creation, and is never used again.
    size_t number;
    std::string id;
    Element element;
    bool observed = false;
    // Removed, but its links can still be read.
    bool gone = false;
    std::vector<Link> links{};
    std::vector<Entry*> linkedFrom{};
    std::vector<Entry*> openings{};
    // Nothing until the bodies are asked for.
    std::optional<API_ElemInfo3D> bodies{};

    API_Guid Guid() const;
    template <typename Type>
    const Type* As() const
    {
        return std::get_if<Type>(&element);
    }
};

class Project {
public:
    explicit Project(Stories projectStories) : stories(std::move(projectStories)) {}

    Entry& Add(const std::string& id, const Element& element);
    Entry& AddObject(const Object& object);
    void Change(Entry& entry, const Element& element);
    // The element leaves records, relations and bodies. Forget then drops its links, and the entry.
    void Remove(Entry& entry);
    void Forget(Entry& entry);

    // Null when there is no such element.
    Entry* Find(const std::string& id) const;
    Entry* Find(const API_Guid& guid) const;
    // Also finds what is removed but not yet forgotten.
    Entry* FindLinkEnd(const API_Guid& guid) const;
    const Entry& Numbered(size_t number) const { return *entries.at(number - 1); }
    // In the order of creation.
    std::vector<const Entry*> All() const;

    // False when the link exists already, or does not exist.
    bool AddLink(Entry& from, Entry& to, UInt32 flags);
    static bool RemoveLink(Entry& from, Entry& to);

    const WallShape& Shape(const Entry& wall) const { return network.Shape(wall.number); }
    const WallPlan& Plan(const Entry& wall) const { return network.Plan(wall.number); }
    API_ElemInfo3D BodyRange(Entry& wall);
    // Null for an index from before an edit.
    std::shared_ptr<const Body> FindBody(Int32 index) const;

    const Stories stories;

private:
    void Enter(Entry& entry);
    void Leave(Entry& entry);
    void DropBodies(const std::vector<size_t>& numbers);

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::string, Entry*> byId;
    WallNetwork network;
    std::unordered_map<Int32, std::shared_ptr<const Body>> bodies;
    Int32 lastBody = 0;
    size_t lastObject = 0;
    size_t lastLink = 0;
};

API_Guid GuidOfNumber(size_t number);

// Objects are named by this and a count.
constexpr std::string_view kObjectIdPrefix = "object";

} // namespace StandIn
