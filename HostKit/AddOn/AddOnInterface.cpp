/*
 * Connects the add-on to its host. GetExportedFuncAddrs hands out four gates, and
 * SetImportedFuncAddrs copies the host's service table; until that has happened the gates turn
 * every call away. GateInitialize stores the token and GateFreeData drops it. The ACAPI_ functions
 * that need the host pick a slot and go through Call, which adds the token, or through
 * CallWithoutToken for the registrations made before there is one. The table, the flag and the
 * token are shared by everything here.
 */
#include "AddOn/AddOnInterface.hpp"

namespace {

// Starts with null in all slots, which CallWithoutToken reads as a service not offered. OwnModule
// also uses its address to find the module.
ServiceTable services{};
bool hasServices = false;
// Null except from GateInitialize to the end of GateFreeData.
API_Token token = nullptr;

// The add-on's own file, from load to unload.
class OwnModule {
public:
    // Runs when the module is loaded, before the host has called a gate, so it must not use the
    // services. The order of construction across source files is not fixed; constructors of static
    // objects elsewhere should not count on this one.
    OwnModule() : resources(RSInitModuleImageCache(Handle())), file(OS::ModulePath(Handle())) {}
    // A copy would remove the same image cache a second time when destroyed.
    OwnModule(const OwnModule&) = delete;
    OwnModule& operator=(const OwnModule&) = delete;
    ~OwnModule()
    {
        RSRemoveModuleImageCache(resources);
        resources = kNoResModule;
        token = nullptr;
    }

    GSResModule resources;
    IO::Location file;

private:
    // The variable lies in this module's own image, so its address leads to the add-on and not to
    // the host's program.
    static OS::ModuleHandle Handle() { return OS::ModuleOf(&services); }
} ownModule;

// Looks the function up on each call and checks it for null first. The arguments are taken by
// value, which is why the functions below pass the addresses of their reference parameters.
template <typename Slot, typename... Arguments>
GSErrCode CallWithoutToken(const Slot& slot, Arguments... arguments)
{
    const auto service = slot.In(services);
    return service != nullptr ? service(arguments...) : APIERR_NOTSUPPORTED;
}

// Call(Service::KeepInMemory, true) ends as service(token, true). The token is not checked;
// outside the time between initialize and freeData the service gets null.
template <typename Slot, typename... Arguments>
GSErrCode Call(const Slot& slot, Arguments... arguments)
{
    return CallWithoutToken(slot, token, arguments...);
}

Int32 GateCheckEnvironment(API_EnvirParams* environment)
{
    // The answer without services is a plain 0 here, while the other gates return an error code.
    return hasServices ? CheckEnvironment(environment) : 0;
}

GSErrCode GateRegisterInterface()
{
    return hasServices ? RegisterInterface() : APIERR_GENERAL;
}

GSErrCode GateInitialize(API_Token newToken)
{
    if (!hasServices)
        return APIERR_GENERAL;
    // Must come before Initialize, whose own calls to the services need the token. It stays set
    // even if Initialize returns an error.
    token = newToken;
    return Initialize();
}

GSErrCode GateFreeData()
{
    if (!hasServices)
        return APIERR_GENERAL;
    // The token is still valid while FreeData runs, so its clean-up can call services; only
    // afterwards is it cleared.
    const GSErrCode result = FreeData();
    token = nullptr;
    return result;
}

} // namespace

void GetExportedFuncAddrs(API_EntryPoints* entryPoints)
{
    // Has to come first, as it would wipe the fields set below. It also zeroes the padding and the
    // reserved bytes.
    std::memset(entryPoints, 0, sizeof *entryPoints);
    entryPoints->interfaceVersion = kInterfaceVersion;
    entryPoints->checkEnvironment = GateCheckEnvironment;
    entryPoints->registerInterface = GateRegisterInterface;
    entryPoints->initialize = GateInitialize;
    entryPoints->freeData = GateFreeData;
    entryPoints->kitRelease = kKitRelease;
}

GSErrCode SetImportedFuncAddrs(const ServiceTable* table)
{
    // Copies all slots, so the host's table need not outlive this call. The pointer must not be
    // null.
    services = *table;
    // Opens the gates, and so follows the copy.
    hasServices = true;
    return NoError;
}

GSResModule ACAPI_GetOwnResModule()
{
    return ownModule.resources;
}

// The location is overwritten even when the result is APIERR_NOTINIT; it is then empty.
GSErrCode ACAPI_GetOwnLocation(IO::Location* location)
{
    *location = ownModule.file;
    return location->IsEmpty() ? APIERR_NOTINIT : NoError;
}

// Returns false with the buffer untouched if the string is not found or does not fit with its
// terminator. A buffer of 256 takes at most 255 units, and an empty buffer takes nothing.
bool ACAPI_Resource_GetLocUStr(std::span<GS::uchar_t> buffer, Int32 list, Int32 position, GSResModule module)
{
    GS::UniString text;
    if (!RSGetIndString_ParamAdapter(&text, list, position, module) || text.Units().size() >= buffer.size())
        return false;
    *std::ranges::copy(text.Units(), buffer.begin()).out = u'\0';
    return true;
}

OS::WindowHandle ACAPI_GetMainWindow()
{
    OS::WindowHandle window = nullptr;
    // The error code is dropped; the caller sees only a null window.
    return ACAPI_Environment(Selector::GetMainWindow, &window) == NoError ? window : nullptr;
}

GSErrCode ACAPI_Register_Menu(const API_MenuRegistration& menu)
{
    return CallWithoutToken(Service::RegisterMenu, &menu);
}

GSErrCode ACAPI_Register_BuiltInLibrary()
{
    return CallWithoutToken(Service::RegisterBuiltInLibrary);
}

void ACAPI_KeepInMemory(bool keep)
{
    // The result is dropped, so a caller does not learn of a refusal.
    Call(Service::KeepInMemory, keep);
}

GSErrCode ACAPI_WriteReport(const GS::UniString& text, bool withAlert)
{
    // A host without a report service counts as success, so that a mere report does not make its
    // caller fail. An error from a service that exists is passed on.
    return Service::WriteReport.In(services) != nullptr ? Call(Service::WriteReport, &text, withAlert) : NoError;
}

// Empties the memo before the call, so its handles are null even if the slot is empty. Handles it
// held before are overwritten and not released; dispose of them first.
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, std::uint64_t memoMask)
{
    *memo = {};
    return Call(Service::GetMemo, &guid, memo, memoMask);
}

GSErrCode ACAPI_Element_ChangeDefaults(const API_Element* element, const API_ElementMemo* memo, const API_Element* mask)
{
    // With neither memo nor mask there is nothing to change, and the call ends here without
    // looking at the slot. Either one is enough.
    return memo == nullptr && mask == nullptr ? APIERR_BADPARS : Call(Service::ChangeDefaults, element, memo, mask);
}

// Frees the handles directly, without a service and so without a token: the three of the footprint
// and one for each of the five connection lists. Clearing the record afterwards leaves no dangling
// handles or old counts.
void ACAPI_DisposeWallRelationHdls(API_WallRelation* relation)
{
    BMKillHandle(&relation->coords);
    BMKillHandle(&relation->pends);
    BMKillHandle(&relation->parcs);
    for (API_ConnectionList& list : relation->connections)
        BMKillHandle(&list.items);
    *relation = {};
}

// The rest hand their arguments on as they are.

GSErrCode ACAPI_Install_MenuHandler(short menuId, APIMenuCommandProc handler)
{
    return Call(Service::InstallMenuHandler, menuId, handler);
}

GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceId, APIPaletteControlCallBackProc callback, UInt32 flags,
                                       const API_Guid& guid)
{
    return Call(Service::RegisterModelessWindow, referenceId, callback, flags, &guid);
}

GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceId)
{
    return Call(Service::UnregisterModelessWindow, referenceId);
}

// The host receives the addresses of the caller's own objects. A temporary text or lambda lasts
// until this function returns, and no longer.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoText, const std::function<GSErrCode()>& command)
{
    return Call(Service::CallUndoableCommand, &undoText, &command);
}

// What the pointers must point to depends on the selector, as ACAPI_GetMainWindow shows with the
// address of its window handle.
GSErrCode ACAPI_Environment(Selector selector, void* first, void* second, void* third)
{
    return Call(Service::Environment, selector, first, second, third);
}

GSErrCode ACAPI_Goodies(Selector selector, void* first, void* second, void* third, void* fourth)
{
    return Call(Service::Goodies, selector, first, second, third, fourth);
}

GSErrCode ACAPI_Interface(Selector selector, void* first, void* second, void* third, void* fourth, void* fifth)
{
    return Call(Service::Interface, selector, first, second, third, fourth, fifth);
}

GSErrCode ACAPI_Automate(Selector selector, void* first, void* second, void* third)
{
    return Call(Service::Automate, selector, first, second, third);
}

GSErrCode ACAPI_Notify_InstallElementObserver(APIElementEventHandlerProc handler)
{
    return Call(Service::InstallElementObserver, handler);
}

GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* tool, APIElementEventHandlerProc handler)
{
    return Call(Service::CatchNewElement, tool, handler);
}

GSErrCode ACAPI_Notify_CatchProjectEvent(UInt32 eventMask, APIProjectEventHandlerProc handler)
{
    return Call(Service::CatchProjectEvent, eventMask, handler);
}

GSErrCode ACAPI_Notify_CatchSelectionChange(APISelectionChangeHandlerProc handler)
{
    return Call(Service::CatchSelectionChange, handler);
}

// Unlike ACAPI_Element_GetMemo, this does not empty the memo; a caller who wants null handles
// after a failure must do so beforehand.
GSErrCode ACAPI_Notify_GetParentElement(API_Element* element, API_ElementMemo* memo, std::uint64_t memoMask,
                                        void* userData)
{
    return Call(Service::GetParentElement, element, memo, memoMask, userData);
}

GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GS::Array<API_Neig>* neigs, bool onlyEditable,
                              bool ignorePartial, Int32 option)
{
    return Call(Service::GetSelection, info, neigs, onlyEditable, ignorePartial, option);
}

GSErrCode ACAPI_Element_DeselectAll()
{
    return Call(Service::DeselectAll);
}

GSErrCode ACAPI_Element_Tool(const GS::Array<API_Guid>& elements, Selector selector, void* parameter)
{
    // Swaps the first two arguments into the order of the slot.
    return Call(Service::ElementTool, selector, &elements, parameter);
}

GSErrCode ACAPI_Element_Get(API_Element* element, UInt32 mask)
{
    return Call(Service::GetElement, element, mask);
}

GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo)
{
    // The memo is not emptied here either.
    return Call(Service::GetDefaults, element, memo);
}

GSErrCode ACAPI_Element_Create(API_Element* element, const API_ElementMemo* memo)
{
    return Call(Service::CreateElement, element, memo);
}

GSErrCode ACAPI_Element_Change(const API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                               std::uint64_t memoMask, bool withDelete)
{
    return Call(Service::ChangeElement, element, mask, memo, memoMask, withDelete);
}

GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elements)
{
    return Call(Service::DeleteElements, &elements);
}

// The relation goes to the host as it is. Start with an empty one and release it with
// ACAPI_DisposeWallRelationHdls.
GSErrCode ACAPI_Element_GetRelations(const API_Guid& guid, ElementType otherType, API_WallRelation* relation,
                                     UInt32 otherVariation)
{
    return Call(Service::GetRelations, &guid, otherType, relation, otherVariation);
}

GSErrCode ACAPI_Element_AttachObserver(const API_Guid& guid, UInt32 notifyFlags)
{
    return Call(Service::AttachObserver, &guid, notifyFlags);
}

GSErrCode ACAPI_Element_GetLinks(const API_Guid& from, GS::Array<API_Guid>* targets)
{
    return Call(Service::GetLinks, &from, targets);
}

GSErrCode ACAPI_Element_GetLinkFlags(const API_Guid& from, const API_Guid& to, UInt32* flags)
{
    return Call(Service::GetLinkFlags, &from, &to, flags);
}

GSErrCode ACAPI_Element_Link(const API_Guid& from, const API_Guid& to, UInt32 flags)
{
    return Call(Service::Link, &from, &to, flags);
}

GSErrCode ACAPI_Element_Unlink(const API_Guid& from, const API_Guid& to)
{
    return Call(Service::Unlink, &from, &to);
}

GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& head, API_ElemInfo3D* info)
{
    return Call(Service::Get3DInfo, &head, info);
}

GSErrCode ACAPI_3D_GetComponent(API_Component3D* component)
{
    return Call(Service::GetComponent, component);
}

GSErrCode ACAPI_LibPart_Search(API_LibPart* part, bool createIfMissing, bool onlyPlaceable)
{
    return Call(Service::SearchLibPart, part, createIfMissing, onlyPlaceable);
}

// The list is the address of the caller's handle; release what comes back with
// ACAPI_DisposeAddParHdl.
GSErrCode ACAPI_LibPart_GetParams(Int32 index, double* sizeA, double* sizeB, Int32* count, API_AddParType*** list)
{
    return Call(Service::GetLibPartParams, index, sizeA, sizeB, count, list);
}

GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo)
{
    return Call(Service::DisposeMemo, memo);
}

GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** list)
{
    return Call(Service::DisposeParameters, list);
}
