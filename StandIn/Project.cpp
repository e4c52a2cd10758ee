/*
 * Keeps the elements in numbered slots, and what is derived from them in step. Adding, changing
 * and removing go through Enter, Leave or both, which update the wall network and the owners'
 * lists of openings and drop the bodies that no longer hold; BodyRange builds those again when
 * next asked. An element ends in two steps, Remove and then Forget, so its links stay readable in
 * between.
 */
#include "Project.hpp"

namespace StandIn {

API_Guid GuidOfNumber(size_t number)
{
    return {static_cast<UInt32>(number), 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
}

API_Guid Entry::Guid() const
{
    return GuidOfNumber(number);
}

Entry& Project::Add(const std::string& id, const Element& element)
{
    // Entry n sits in slot n - 1, so entries must not shrink. The unique_ptr keeps an entry's
    // address fixed while the vector grows, as byId, links and openings hold plain pointers.
    Entry& entry = *entries.emplace_back(std::make_unique<Entry>(Entry{entries.size() + 1, id, element}));
    byId[id] = &entry;
    Enter(entry);
    return entry;
}

Entry& Project::AddObject(const Object& object)
{
    return Add(std::string(kObjectIdPrefix) + std::to_string(++lastObject), object);
}

void Project::Change(Entry& entry, const Element& element)
{
    // Leave reads the old element and Enter the new one, so an opening that moves to another owner
    // drops the bodies of both.
    Leave(entry);
    entry.element = element;
    Enter(entry);
}

void Project::Remove(Entry& entry)
{
    Leave(entry);
    byId.erase(entry.id);
    entry.gone = true;
}

void Project::Forget(Entry& entry)
{
    while (!entry.links.empty())
        RemoveLink(entry, *entry.links.back().to);
    while (!entry.linkedFrom.empty())
        RemoveLink(*entry.linkedFrom.back(), entry);
    // The slot is emptied, not erased, or all later numbers would shift. Remove must come first,
    // as it clears byId.
    entries[entry.number - 1].reset();
}

void Project::Enter(Entry& entry)
{
    if (const auto* wall = entry.As<Wall>()) {
        DropBodies(network.Insert({*wall, stories.Level(wall->story), entry.number}));
    } else if (const auto* opening = entry.As<Opening>()) {
        Entry& owner = *byId.at(opening->owner);
        owner.openings.push_back(&entry);
        DropBodies({owner.number});
    }
}

void Project::Leave(Entry& entry)
{
    if (entry.As<Wall>() != nullptr) {
        DropBodies(network.Remove(entry.number));
    } else if (const auto* opening = entry.As<Opening>()) {
        // The lookup throws when the owner's id is gone, so an opening has to leave before its
        // owner is removed.
        Entry& owner = *byId.at(opening->owner);
        std::erase(owner.openings, &entry);
        DropBodies({owner.number});
    }
}

void Project::DropBodies(const std::vector<size_t>& numbers)
{
    for (const size_t number : numbers) {
        std::optional<API_ElemInfo3D>& range = entries[number - 1]->bodies;
        if (!range)
            continue;
        for (Int32 index = range->firstBody; index <= range->lastBody; ++index)
            bodies.erase(index);
        range.reset();
    }
}

Entry* Project::Find(const std::string& id) const
{
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

Entry* Project::Find(const API_Guid& guid) const
{
    Entry* entry = FindLinkEnd(guid);
    return entry != nullptr && !entry->gone ? entry : nullptr;
}

Entry* Project::FindLinkEnd(const API_Guid& guid) const
{
    // The number sits in the guid's first field. Comparing the whole guid turns down others that
    // happen to start with a valid number.
    const bool isOurs = guid.first >= 1 && guid.first <= entries.size() && guid == GuidOfNumber(guid.first);
    return isOurs ? entries[guid.first - 1].get() : nullptr;
}

std::vector<const Entry*> Project::All() const
{
    std::vector<const Entry*> all;
    for (const auto& entry : entries) {
        if (entry && !entry->gone)
            all.push_back(entry.get());
    }
    return all;
}

bool Project::AddLink(Entry& from, Entry& to, UInt32 flags)
{
    if (std::ranges::find(from.links, &to, &Link::to) != from.links.end())
        return false;
    from.links.push_back({&to, flags, ++lastLink});
    to.linkedFrom.push_back(&from);
    return true;
}

bool Project::RemoveLink(Entry& from, Entry& to)
{
    // Takes the link out of both ends; the loops in Forget end only because of this.
    std::erase(to.linkedFrom, &from);
    return std::erase_if(from.links, [&](const Link& link) { return link.to == &to; }) > 0;
}

API_ElemInfo3D Project::BodyRange(Entry& wall)
{
    if (wall.bodies)
        return *wall.bodies;
    std::vector<Opening> openings;
    for (const Entry* opening : wall.openings)
        openings.push_back(std::get<Opening>(opening->element));
    // Indices only grow, so one from before an edit finds nothing. With lastBody 7 and two pieces
    // the range is 8 to 9, and the next build starts at 10. With no pieces it is 8 to 7, over
    // which the loop in DropBodies does nothing.
    const Int32 first = lastBody + 1;
    for (const Piece& piece : Plan(wall).pieces)
        bodies[++lastBody] = std::make_shared<const Body>(BuildBody(Shape(wall), piece, openings));
    return wall.bodies.emplace(API_ElemInfo3D{first, lastBody});
}

std::shared_ptr<const Body> Project::FindBody(Int32 index) const
{
    const auto found = bodies.find(index);
    return found == bodies.end() ? nullptr : found->second;
}

} // namespace StandIn
