// The add-on's side of the interface: the entry points it must define, and the host services it may call.
// A service whose slot is empty answers APIERR_NOTSUPPORTED, unless it says otherwise.
#pragma once

#include "API/ServiceTable.hpp"
#include "OS/OS.hpp"
#include "RS/Resources.hpp"

// Defined by the add-on. The gate calls them only once the service table has arrived.
Int32 CheckEnvironment(API_EnvirParams* environment);
GSErrCode RegisterInterface();
GSErrCode Initialize();
GSErrCode FreeData();

GSResModule ACAPI_GetOwnResModule();
GSErrCode ACAPI_GetOwnLocation(IO::Location* location);
// False, with the buffer untouched, when there is no such entry or it does not fit.
bool ACAPI_Resource_GetLocUStr(std::span<GS::uchar_t> buffer, Int32 list, Int32 position, GSResModule module);
// Null when the host does not answer.
OS::WindowHandle ACAPI_GetMainWindow();

GSErrCode ACAPI_Register_Menu(const API_MenuRegistration& menu);
GSErrCode ACAPI_Register_BuiltInLibrary();
// Returns nothing, so a caller cannot learn from the call whether the host took the request.
void ACAPI_KeepInMemory(bool keep);
GSErrCode ACAPI_Install_MenuHandler(short menuId, APIMenuCommandProc handler);
GSErrCode ACAPI_RegisterModelessWindow(Int32 referenceId, APIPaletteControlCallBackProc callback, UInt32 flags,
                                       const API_Guid& guid);
// Takes the referenceId that was given to ACAPI_RegisterModelessWindow, so the add-on must keep
// that number while the window is registered.
GSErrCode ACAPI_UnregisterModelessWindow(Int32 referenceId);
// On APIERR_NOTSUPPORTED there was no service to run the command, so check the answer before
// relying on the command's changes.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoText, const std::function<GSErrCode()>& command);
// The text is plain, never a format. Answers 0 when the slot is empty.
GSErrCode ACAPI_WriteReport(const GS::UniString& text, bool withAlert);

// The selector decides what the untyped pointers must point to, and the compiler checks neither
// their types nor their number. Arguments left out arrive as null.
GSErrCode ACAPI_Environment(Selector selector, void* first = nullptr, void* second = nullptr, void* third = nullptr);
GSErrCode ACAPI_Goodies(Selector selector, void* first = nullptr, void* second = nullptr, void* third = nullptr,
                        void* fourth = nullptr);
GSErrCode ACAPI_Interface(Selector selector, void* first = nullptr, void* second = nullptr, void* third = nullptr,
                          void* fourth = nullptr, void* fifth = nullptr);
GSErrCode ACAPI_Automate(Selector selector, void* first = nullptr, void* second = nullptr, void* third = nullptr);

GSErrCode ACAPI_Notify_InstallElementObserver(APIElementEventHandlerProc handler);
GSErrCode ACAPI_Notify_CatchNewElement(const API_ToolBoxItem* tool, APIElementEventHandlerProc handler);
GSErrCode ACAPI_Notify_CatchProjectEvent(UInt32 eventMask, APIProjectEventHandlerProc handler);
GSErrCode ACAPI_Notify_CatchSelectionChange(APISelectionChangeHandlerProc handler);
GSErrCode ACAPI_Notify_GetParentElement(API_Element* element, API_ElementMemo* memo, std::uint64_t memoMask,
                                        void* userData);

// The info record can receive a marquee handle, which the caller has to release; SelectionInfo in
// Owners.hpp does so.
GSErrCode ACAPI_Selection_Get(API_SelectionInfo* info, GS::Array<API_Neig>* neigs, bool onlyEditable,
                              bool ignorePartial, Int32 option);
GSErrCode ACAPI_Element_DeselectAll();
GSErrCode ACAPI_Element_Tool(const GS::Array<API_Guid>& elements, Selector selector, void* parameter);

// No other argument says which element is wanted, so the record must say so before the call.
GSErrCode ACAPI_Element_Get(API_Element* element, UInt32 mask = 0);
// Zero-fills the memo first.
GSErrCode ACAPI_Element_GetMemo(const API_Guid& guid, API_ElementMemo* memo, std::uint64_t memoMask);
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
// Here the memo comes before the mask, while ACAPI_Element_Change takes the mask before the memo.
GSErrCode ACAPI_Element_ChangeDefaults(const API_Element* element, const API_ElementMemo* memo,
                                       const API_Element* mask);
GSErrCode ACAPI_Element_Create(API_Element* element, const API_ElementMemo* memo);
// The element and its mask have the same type, so swapping them still compiles. The memoMask is 64
// bits wide, unlike the mask of ACAPI_Element_Get, and a value kept in a UInt32 would lose its
// upper half.
GSErrCode ACAPI_Element_Change(const API_Element* element, const API_Element* mask, const API_ElementMemo* memo,
                               std::uint64_t memoMask, bool withDelete);
GSErrCode ACAPI_Element_Delete(const GS::Array<API_Guid>& elements);
GSErrCode ACAPI_Element_GetRelations(const API_Guid& guid, ElementType otherType, API_WallRelation* relation,
                                     UInt32 otherVariation = 0);
GSErrCode ACAPI_Element_AttachObserver(const API_Guid& guid, UInt32 notifyFlags = 0);

GSErrCode ACAPI_Element_GetLinks(const API_Guid& from, GS::Array<API_Guid>* targets);
GSErrCode ACAPI_Element_GetLinkFlags(const API_Guid& from, const API_Guid& to, UInt32* flags);
// Both ends have the same type, so swapped arguments compile but name the link in the opposite
// direction.
GSErrCode ACAPI_Element_Link(const API_Guid& from, const API_Guid& to, UInt32 flags);
GSErrCode ACAPI_Element_Unlink(const API_Guid& from, const API_Guid& to);

GSErrCode ACAPI_Element_Get3DInfo(const API_Elem_Head& head, API_ElemInfo3D* info);
GSErrCode ACAPI_3D_GetComponent(API_Component3D* component);

GSErrCode ACAPI_LibPart_Search(API_LibPart* part, bool createIfMissing, bool onlyPlaceable);
// The list argument is the address of a handle for the host to fill. Release it through
// ACAPI_DisposeAddParHdl, or let a ParameterList hold it.
GSErrCode ACAPI_LibPart_GetParams(Int32 index, double* sizeA, double* sizeB, Int32* count, API_AddParType*** list);

// The Owned template calls this even for a record that no service has filled, so a zero-filled
// memo must be acceptable here. Its destructor drops the answer.
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** list);
void ACAPI_DisposeWallRelationHdls(API_WallRelation* relation);
