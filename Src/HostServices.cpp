/*
 * Passes the add-on's requests to the host's services and gives their error codes back. Several
 * services share a few entry points that take a selector and plain addresses, so the functions
 * here fix the argument types and their order. Where a record is taken by value, the host gets the
 * address of that copy and not of the caller's record. A few functions do more: they release a
 * location, compare a state first or check an element's type.
 */
#include "HostServices.hpp"

#include <bit>
#include <stdexcept>

namespace {

// Both names come from the host and are empty if it gives none; the exception is thrown all the
// same.
[[noreturn]] void ThrowElementTypeMismatch(ElementType expected, ElementType actual)
{
    const GS::UniString actualName = GetElemTypeName(actual);
    const GS::UniString expectedName = GetElemTypeName(expected);
    throw std::logic_error("Tried to create " + expectedName.ToUtf8() + "from : " + actualName.ToUtf8());
}

} // namespace

GSErrCode RegisterMenu(short menuId, short promptId, Int32 position, UInt32 flags)
{
    return ACAPI_Register_Menu({menuId, promptId, position, flags});
}

GSErrCode RegisterBuiltInLibrary()
{
    return ACAPI_Register_BuiltInLibrary();
}

GSErrCode InstallMenuHandler(short menuId, APIMenuCommandProc handler)
{
    return ACAPI_Install_MenuHandler(menuId, handler);
}

GSErrCode InstallElementObserver(APIElementEventHandlerProc handler)
{
    return ACAPI_Notify_InstallElementObserver(handler);
}

GSErrCode CatchNewElement(const API_ToolBoxItem& tool, APIElementEventHandlerProc handler)
{
    return ACAPI_Notify_CatchNewElement(&tool, handler);
}

GSErrCode CatchProjectEvent(UInt32 eventMask, APIProjectEventHandlerProc handler)
{
    return ACAPI_Notify_CatchProjectEvent(eventMask, handler);
}

GSErrCode CatchSelectionChange(APISelectionChangeHandlerProc handler)
{
    return ACAPI_Notify_CatchSelectionChange(handler);
}

GSErrCode GetParentElement(API_Element* element, API_ElementMemo* memo, std::uint64_t memoMask, void* userData)
{
    return ACAPI_Notify_GetParentElement(element, memo, memoMask, userData);
}

GSErrCode GetUserPoint(API_GetPointType& input, RubberLineInfoProc rubberLine)
{
    // The callback travels as a plain address because one entry point serves many selectors, so
    // the compiler cannot check its signature beyond this call.
    return ACAPI_Interface(Selector::GetPoint, &input, reinterpret_cast<void*>(rubberLine));
}

GSErrCode OpenToolSettingsDialog(API_ToolBoxItem tool)
{
    return ACAPI_Interface(Selector::ToolSettings, &tool);
}

GSErrCode DrawRubberLine(API_RubberLineType line)
{
    return ACAPI_Interface(Selector::DrawRubberLine, &line);
}

GSErrCode ZoomToBox(API_Box box)
{
    return ACAPI_Automate(Selector::Zoom, &box);
}

GSErrCode DeselectAll()
{
    return ACAPI_Element_DeselectAll();
}

GSErrCode NeigToElemType(API_Neig neig, ElementType& type)
{
    const GSErrCode error = ACAPI_Goodies(Selector::NeigToElemType, &neig, &type);
    // Overwrites whatever the variable held, so that an old type cannot pass for an answer.
    if (error != NoError)
        type = ElementType::None;
    return error;
}

GSErrCode AddLibrary(IO::Location folder)
{
    return ACAPI_Environment(Selector::AddLibrary, &folder);
}

GSErrCode SearchLibPart(API_LibPart& part, bool createIfMissing, bool onlyPlaceable, bool keepLocation)
{
    const GSErrCode error = ACAPI_LibPart_Search(&part, createIfMissing, onlyPlaceable);
    // The exchange empties the field, so the record is not left with the address of a deleted
    // location. Deleting null does nothing, so a search that found no location needs no test. With
    // keepLocation set, releasing it falls to the caller.
    if (!keepLocation)
        delete std::exchange(part.location, nullptr);
    return error;
}

GSErrCode LibPartGetParams(Int32 index, double& sizeA, double& sizeB, Int32& count, API_AddParType**& list)
{
    // Cleared first, so that no address from an earlier call remains if the host writes none.
    list = nullptr;
    return ACAPI_LibPart_GetParams(index, &sizeA, &sizeB, &count, &list);
}

GSErrCode OpenLibPartParameters(API_ParamOwnerType owner)
{
    return ACAPI_Goodies(Selector::OpenParameters, &owner);
}

GSErrCode GetLibPartParameters(API_GetParamsType& actual)
{
    return ACAPI_Goodies(Selector::GetParameters, &actual);
}

GSErrCode CloseLibPartParameters()
{
    return ACAPI_Goodies(Selector::CloseParameters);
}

GSErrCode RunParamScript(API_Elem_Head head, UInt32 flags)
{
    // Head and flags are local copies, so a change the host makes to them does not reach the
    // caller.
    return ACAPI_Goodies(Selector::RunParamScript, &head, &flags);
}

GSErrCode GetLibraryGlobalOptions(API_LibraryGlobals& options)
{
    return ACAPI_Environment(Selector::GetLibraryGlobals, &options);
}

GSErrCode ChangeLibraryGlobalOptions(API_LibraryGlobals& options)
{
    return ACAPI_Environment(Selector::ChangeLibraryGlobals, &options);
}

GSErrCode GetLinks(const API_Guid& from, GS::Array<API_Guid>& targets)
{
    return ACAPI_Element_GetLinks(from, &targets);
}

GSErrCode GetLinkFlags(const API_Guid& from, const API_Guid& to, UInt32& flags)
{
    return ACAPI_Element_GetLinkFlags(from, to, &flags);
}

GSErrCode LinkElements(const API_Guid& from, const API_Guid& to, UInt32 flags)
{
    return ACAPI_Element_Link(from, to, flags);
}

GSErrCode UnlinkElements(const API_Guid& from, const API_Guid& to)
{
    return ACAPI_Element_Unlink(from, to);
}

GSErrCode IsSuspendGroupOn(bool& on)
{
    return ACAPI_Environment(Selector::IsSuspendGroupOn, &on);
}

GSErrCode SetSuspendGroup(bool wanted)
{
    bool on = false;
    // The service used below toggles and cannot be told a state, so the present one must be known.
    // If it cannot be read, nothing is toggled.
    if (const GSErrCode error = IsSuspendGroupOn(on); error != NoError)
        return error;
    // Wanting true when true was read makes no call; when false was read, it makes one toggle.
    return on == wanted ? NoError : ACAPI_Element_Tool({}, Selector::ToggleSuspendGroups, nullptr);
}

GSErrCode GetStoryInfo(API_StoryInfo& info, UInt32 mask)
{
    return ACAPI_Environment(Selector::GetStories, &info, &mask);
}

GS::UniString GetElemTypeName(ElementType type)
{
    // The service's error code is dropped, so a failure shows only as an empty name.
    GS::UniString name;
    // This service takes the type itself where the others take an address.
    ACAPI_Goodies(Selector::GetElemTypeName, std::bit_cast<void*>(static_cast<std::intptr_t>(type)), &name);
    return name;
}

void LoadTypedElement(API_Element& element, ElementType expected, const API_Guid& guid)
{
    // Starts from a fresh element, so that the caller's earlier contents cannot pass the type
    // check.
    element = API_Element(guid);
    ACAPI_Element_Get(&element);
    // The read's error code is not kept; the type in the header decides. On a mismatch the
    // caller's element has already been overwritten when the exception leaves.
    if (element.header.type != expected)
        ThrowElementTypeMismatch(expected, element.header.type);
}
