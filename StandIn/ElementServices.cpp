// The services on the project's elements: records, memos, links and 3D models.

#include "Records.hpp"
#include "Services.hpp"

namespace StandIn {
namespace {

// Copies the fields that the mask selects and leaves the rest of the target alone. Only the fields
// listed here can be changed this way; one missing from the list is ignored even when selected.
void ApplyMask(const API_ObjectType& from, const API_ObjectType& mask, API_ObjectType& to)
{
    const auto apply = [&](auto... fields) {
        ((to.*fields = IsFieldSelected(mask.*fields) ? from.*fields : to.*fields), ...);
    };
    apply(&API_ObjectType::libInd, &API_ObjectType::pos, &API_ObjectType::angle, &API_ObjectType::level,
          &API_ObjectType::sizeA, &API_ObjectType::sizeB);
    if (IsFieldSelected(mask.head.floorInd))
        to.head.floorInd = from.head.floorInd;
}

GSErrCode GetElement(HostState& host, API_Element* element, UInt32 /*mask*/)
{
    const Entry* entry = host.project.Find(element->header.guid);
    if (entry == nullptr)
        return APIERR_BADID;
    *element = RecordOf(host.project, *entry);
    return NoError;
}

GSErrCode GetParentElement(HostState& host, API_Element* element, API_ElementMemo* /*memo*/, std::uint64_t /*mask*/,
                           void* /*userData*/)
{
    if (!host.parent)
        return APIERR_REFUSEDCMD;
    *element = *host.parent;
    return NoError;
}

// Fills only what the mask asks for and the element has. Asking a slab for parameters or an object
// for a polygon leaves the memo untouched and still gives NoError.
GSErrCode GetMemo(HostState& host, const API_Guid* guid, API_ElementMemo* memo, std::uint64_t mask)
{
    const Entry* entry = host.project.Find(*guid);
    if (entry == nullptr)
        return APIERR_BADID;
    if (const auto* slab = entry->As<Slab>(); slab != nullptr && (mask & MemoPart::Polygon) != 0)
        *memo = Handout().Polygon(slab->outline, slab->holes);
    if (const auto* object = entry->As<Object>(); object != nullptr && (mask & MemoPart::Parameters) != 0)
        memo->params = Handout().ParameterList(object->parameters);
    return NoError;
}

GSErrCode GetDefaults(HostState& host, API_Element* element, API_ElementMemo* memo)
{
    if (element->header.type != ElementType::Object)
        return APIERR_BADID;
    if (memo != nullptr)
        memo->params = Handout().ParameterList(host.objectDefaults.parameters);
    element->object = host.objectDefaults.record;
    element->header.type = kObjectTool.type;
    element->header.variation = kObjectTool.variation;
    return NoError;
}

GSErrCode ChangeDefaults(HostState& host, const API_Element* element, const API_ElementMemo* memo,
                         const API_Element* mask)
{
    // The change is made on a copy and stored at the end, so a refused one leaves the defaults as
    // they were.
    Object defaults = host.objectDefaults;
    if (mask != nullptr)
        ApplyMask(element->object, mask->object, defaults.record);
    // Looked up after the mask was applied, so this is the new part when libInd is selected and
    // the current one otherwise.
    const LibraryPart* part = host.libraries.Part(defaults.record.libInd);
    if (element->header.type != ElementType::Object || part == nullptr)
        return APIERR_BADPARS;
    // Without parameters from the caller the part's own replace the earlier ones, even if the mask
    // selects nothing but a size.
    defaults.parameters = memo != nullptr && memo->params != nullptr ? ReadParameters(memo->params) : part->parameters;
    host.objectDefaults = std::move(defaults);
    return NoError;
}

// Creates objects only, and only from a part that the libraries know. The memo must be given: its
// parameters become the object's, with no fallback to the part's own. The new GUID goes back to
// the caller in the header.
GSErrCode CreateElement(HostState& host, API_Element* element, const API_ElementMemo* memo)
{
    if (!host.editable)
        return APIERR_NEEDSUNDOSCOPE;
    if (element->header.type != ElementType::Object || host.libraries.Part(element->object.libInd) == nullptr)
        return APIERR_BADPARS;
    element->header.guid = host.project.AddObject({element->object, ReadParameters(memo->params)}).Guid();
    return NoError;
}

GSErrCode ChangeElement(HostState& host, const API_Element* element, const API_Element* mask,
                        const API_ElementMemo* memo, std::uint64_t memoMask, bool /*withDelete*/)
{
    if (!host.editable)
        return APIERR_NEEDSUNDOSCOPE;
    Entry* entry = host.project.Find(element->header.guid);
    // A wall or a slab ends as null here and is refused like an unknown GUID.
    Object* object = entry != nullptr ? std::get_if<Object>(&entry->element) : nullptr;
    if (object == nullptr)
        return APIERR_BADID;
    ApplyMask(element->object, mask->object, object->record);
    // The list is replaced as a whole. Without this bit the memo is not read and may be null.
    if ((memoMask & MemoPart::Parameters) != 0)
        object->parameters = ReadParameters(memo->params);
    return NoError;
}

// Goes on after an element that it cannot delete. For an object, a wall and another object it
// removes both objects and returns APIERR_BADID, so that error does not mean that nothing was
// deleted.
GSErrCode DeleteElements(HostState& host, const Service::Guids* guids)
{
    if (!host.editable)
        return APIERR_NEEDSUNDOSCOPE;
    GSErrCode result = NoError;
    for (const API_Guid& guid : *guids) {
        Entry* entry = host.project.Find(guid);
        if (entry == nullptr || entry->As<Object>() == nullptr) {
            result = APIERR_BADID;
            continue;
        }
        host.Remove(*entry);
        host.project.Forget(*entry);
    }
    return result;
}

GSErrCode GetRelations(HostState& host, const API_Guid* guid, ElementType otherType, API_WallRelation* relation,
                       UInt32 /*otherVariation*/)
{
    // Answers only for walls related to walls; an unknown GUID and a wrong type give the same
    // error.
    const Entry* entry = host.project.Find(*guid);
    if (entry == nullptr || entry->As<Wall>() == nullptr || otherType != ElementType::Wall)
        return APIERR_BADID;
    *relation = Handout().Relation(host.project.Plan(*entry));
    return NoError;
}

GSErrCode AttachObserver(HostState& host, const API_Guid* guid, UInt32 /*flags*/)
{
    Entry* entry = host.project.Find(*guid);
    if (entry == nullptr)
        return APIERR_BADID;
    // Sets the mark and tests its old value in one step: the first call gives NoError, a repeated
    // one APIERR_LINKEXIST.
    return std::exchange(entry->observed, true) ? APIERR_LINKEXIST : NoError;
}

GSErrCode GetLinks(HostState& host, const API_Guid* guid, Service::Guids* targets)
{
    const Entry* from = host.project.FindLinkEnd(*guid);
    if (from == nullptr)
        return APIERR_BADID;
    // The list is resized to the links, so surplus earlier contents go. An element without links
    // gives an empty list and NoError.
    targets->resize(from->links.size());
    std::ranges::transform(from->links, targets->begin(), [](const Link& link) { return link.to->Guid(); });
    return NoError;
}

GSErrCode GetLinkFlags(HostState& host, const API_Guid* fromGuid, const API_Guid* toGuid, UInt32* flags)
{
    const Entry* from = host.project.FindLinkEnd(*fromGuid);
    if (from == nullptr)
        return APIERR_BADID;
    // An unknown target becomes null, which matches no link, so it is reported as a missing link
    // and not as a bad GUID.
    const auto link = std::ranges::find(from->links, host.project.FindLinkEnd(*toGuid), &Link::to);
    if (link == from->links.end())
        return APIERR_LINKNOTEXIST;
    *flags = link->flags;
    return NoError;
}

GSErrCode AddLink(HostState& host, const API_Guid* fromGuid, const API_Guid* toGuid, UInt32 flags)
{
    Entry* from = host.project.Find(*fromGuid);
    Entry* to = host.project.Find(*toGuid);
    if (from == nullptr || to == nullptr)
        return APIERR_BADID;
    return host.project.AddLink(*from, *to, flags) ? NoError : APIERR_LINKEXIST;
}

GSErrCode RemoveLink(HostState& host, const API_Guid* fromGuid, const API_Guid* toGuid)
{
    Entry* from = host.project.FindLinkEnd(*fromGuid);
    Entry* to = host.project.FindLinkEnd(*toGuid);
    // An unknown end and a link that does not exist give the same error.
    return from != nullptr && to != nullptr && Project::RemoveLink(*from, *to) ? NoError : APIERR_LINKNOTEXIST;
}

GSErrCode Get3DInfo(HostState& host, const API_Elem_Head* head, API_ElemInfo3D* info)
{
    Entry* entry = host.project.Find(head->guid);
    // An unknown GUID counts as deleted, while a known element that is no wall is reported as
    // having no 3D model.
    if (entry == nullptr)
        return APIERR_DELETED;
    if (entry->As<Wall>() == nullptr)
        return APIERR_NO3D;
    *info = host.project.BodyRange(*entry);
    return NoError;
}

GSErrCode GetBody(HostState& host, API_Component3D& component)
{
    // The body stays selected in the host, and GetComponent takes vertices, edges and the other
    // parts from it. A failed lookup clears it, so later fetches give APIERR_BADINDEX until a body
    // is found.
    host.currentBody = host.project.FindBody(component.index);
    if (!host.currentBody)
        return APIERR_DELETED;
    const Body& body = *host.currentBody;
    const auto count = [](const auto& list) { return static_cast<Int32>(list.size()); };
    // The counts must follow the order of the fields in the component's body. The twelve numbers
    // are the rows of a 3 by 4 identity matrix.
    component.body = {count(body.polygons), count(body.edgeReferences), count(body.edges),
                      count(body.vertices), count(body.vectors),        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    return NoError;
}

GSErrCode GetComponent(HostState& host, API_Component3D* component)
{
    // Indexes count from 1: in a body of 8 vertices, 1 gives the first, and 0 and 9 give
    // APIERR_BADINDEX. A body has to be fetched first, or every index is refused.
    const auto fetch = [&](auto list, auto& target) {
        const Body* body = host.currentBody.get();
        if (body == nullptr || component->index < 1 || component->index > std::ssize(body->*list))
            return APIERR_BADINDEX;
        target = (body->*list)[static_cast<size_t>(component->index - 1)];
        return NoError;
    };
    switch (component->type) {
    case ComponentType::Body:
        return GetBody(host, *component);
    case ComponentType::Vertex:
        return fetch(&Body::vertices, component->vertex);
    case ComponentType::Edge:
        return fetch(&Body::edges, component->edge);
    case ComponentType::Vector:
        return fetch(&Body::vectors, component->vector);
    case ComponentType::EdgeReference:
        return fetch(&Body::edgeReferences, component->edgeReference);
    case ComponentType::Polygon:
        return fetch(&Body::polygons, component->polygon);
    }
    return APIERR_BADID;
}

GSErrCode DisposeParameters(HostState& /*host*/, API_AddParType*** list)
{
    ReleaseParameters(list);
    return NoError;
}

// Frees the polygon's three handles and then the parameters. The memo itself stays the caller's.
GSErrCode DisposeMemo(HostState& host, API_ElementMemo* memo)
{
    BMKillHandle(&memo->coords);
    BMKillHandle(&memo->pends);
    BMKillHandle(&memo->parcs);
    return DisposeParameters(host, &memo->params);
}

} // namespace

// Ties each service to its function above, so a new function needs a line here as well. Link and
// Unlink are the two whose functions have other names, AddLink and RemoveLink.
void OfferElementServices(ServiceTable& table)
{
    Offer<Service::GetElement, GetElement>(table);
    Offer<Service::GetParentElement, GetParentElement>(table);
    Offer<Service::GetMemo, GetMemo>(table);
    Offer<Service::GetDefaults, GetDefaults>(table);
    Offer<Service::ChangeDefaults, ChangeDefaults>(table);
    Offer<Service::CreateElement, CreateElement>(table);
    Offer<Service::ChangeElement, ChangeElement>(table);
    Offer<Service::DeleteElements, DeleteElements>(table);
    Offer<Service::GetRelations, GetRelations>(table);
    Offer<Service::AttachObserver, AttachObserver>(table);
    Offer<Service::GetLinks, GetLinks>(table);
    Offer<Service::GetLinkFlags, GetLinkFlags>(table);
    Offer<Service::Link, AddLink>(table);
    Offer<Service::Unlink, RemoveLink>(table);
    Offer<Service::Get3DInfo, Get3DInfo>(table);
    Offer<Service::GetComponent, GetComponent>(table);
    Offer<Service::DisposeMemo, DisposeMemo>(table);
    Offer<Service::DisposeParameters, DisposeParameters>(table);
}

} // namespace StandIn
