// The add-on's wrappers of host services. Each makes one call and answers its error code, unless it says otherwise.
#pragma once

#include "AddOn/Owners.hpp"

GSErrCode RegisterMenu(short menuId, short promptId, Int32 position, UInt32 flags);
GSErrCode RegisterBuiltInLibrary();
GSErrCode InstallMenuHandler(short menuId, APIMenuCommandProc handler);

GSErrCode InstallElementObserver(APIElementEventHandlerProc handler);
GSErrCode CatchNewElement(const API_ToolBoxItem& tool, APIElementEventHandlerProc handler);
GSErrCode CatchProjectEvent(UInt32 eventMask, APIProjectEventHandlerProc handler);
GSErrCode CatchSelectionChange(APISelectionChangeHandlerProc handler);
GSErrCode GetParentElement(API_Element* element, API_ElementMemo* memo, std::uint64_t memoMask, void* userData);

// Anything but 0 means that the user cancelled.
GSErrCode GetUserPoint(API_GetPointType& input, RubberLineInfoProc rubberLine);
GSErrCode OpenToolSettingsDialog(API_ToolBoxItem tool);
GSErrCode DrawRubberLine(API_RubberLineType line);
GSErrCode ZoomToBox(API_Box box);
GSErrCode DeselectAll();
// The type is None after a failure.
GSErrCode NeigToElemType(API_Neig neig, ElementType& type);

GSErrCode AddLibrary(IO::Location folder);
// Unless keepLocation is set, the location that the host leaves in the record is released, whatever the result.
GSErrCode SearchLibPart(API_LibPart& part, bool createIfMissing, bool onlyPlaceable, bool keepLocation);
GSErrCode LibPartGetParams(Int32 index, double& sizeA, double& sizeB, Int32& count, API_AddParType**& list);
GSErrCode OpenLibPartParameters(API_ParamOwnerType owner);
GSErrCode GetLibPartParameters(API_GetParamsType& actual);
GSErrCode CloseLibPartParameters();
GSErrCode RunParamScript(API_Elem_Head head, UInt32 flags);
GSErrCode GetLibraryGlobalOptions(API_LibraryGlobals& options);
GSErrCode ChangeLibraryGlobalOptions(API_LibraryGlobals& options);

GSErrCode GetLinks(const API_Guid& from, GS::Array<API_Guid>& targets);
GSErrCode GetLinkFlags(const API_Guid& from, const API_Guid& to, UInt32& flags);
GSErrCode LinkElements(const API_Guid& from, const API_Guid& to, UInt32 flags);
GSErrCode UnlinkElements(const API_Guid& from, const API_Guid& to);

GSErrCode IsSuspendGroupOn(bool& on);
// Reads the state, and toggles it only when it differs.
GSErrCode SetSuspendGroup(bool wanted);

GSErrCode GetStoryInfo(API_StoryInfo& info, UInt32 mask);
// Empty when the host gives nothing.
GS::UniString GetElemTypeName(ElementType type);
// Throws std::logic_error when the element is of another type or cannot be read.
void LoadTypedElement(API_Element& element, ElementType expected, const API_Guid& guid);
