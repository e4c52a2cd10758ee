// The host's records and callbacks for everything but elements: menus, input, libraries, stories, notifications.
#pragma once

#include "API/Elements.hpp"
#include "GS/UniString.hpp"
#include "IO/Location.hpp"

struct API_EnvirParams {
    GS::UniString name;
    GS::UniString description;
};

struct API_MenuRegistration {
    short menuId;
    short promptId;
    Int32 position;
    UInt32 flags;

    // Equal only if all four fields are.
    bool operator==(const API_MenuRegistration&) const = default;
};

struct API_MenuParams {
    short menuId;
    Int32 itemIndex;
};

struct API_Box {
    double xMin;
    double yMin;
    double xMax;
    double yMax;

    // Compares the doubles exactly, without a tolerance, so boxes that differ by rounding alone
    // are unequal.
    bool operator==(const API_Box&) const = default;
};

struct API_Neig {
    API_Guid guid;
};

struct API_SelectionInfo {
    Int32 count;
    // The caller's to release.
    API_Coord** marquee;
};

struct API_GetPointType {
    // Room for 255 characters and the terminator; SetFieldText refuses a longer text and leaves
    // the field as it was.
    char prompt[256];
    bool useCursorForms;
    std::array<Int32, 8> cursorForms;
    API_Coord3D picked;
};

struct API_RubberLineInfo {
    API_Coord3D cursor;
};

struct API_RubberLineType {
    API_Coord3D first;
    API_Coord3D second;
    Int32 drawMode;
};

struct API_LibPart {
    char uniqueId[128];
    Int32 index;
    // The caller's to delete.
    IO::Location* location;
};

struct API_ParamOwnerType {
    API_Guid guid;
    Int32 libInd;
    ElementType type;
};

struct API_GetParamsType {
    double sizeA;
    double sizeB;
    // A handle of its own, to be released with ACAPI_DisposeAddParHdl.
    API_AddParType** params;
};

struct API_LibraryGlobal {
    API_Guid guid;
    API_AddParType** params;
};

// The entries are a block of the memory manager; it and every parameter list are the caller's to release.
struct API_LibraryGlobals {
    API_LibraryGlobal* entries;
};

struct API_Story {
    short index;
    double level;
};

struct API_StoryInfo {
    // Where the indices run without gaps, story i is entry i - firstStory: with a first story of
    // -2, story 0 is entry 2.
    short firstStory;
    // From the first story upwards; the caller's to release.
    API_Story** stories;
};

// The numbers are part of the interface with the host and have gaps, so each is written out.
enum class ElementEvent : Int32 { New = 1, Copy = 2, Change = 3, Edit = 4, Delete = 5, Refresh = 12 };

struct API_NotifyElementType {
    ElementEvent event;
    // Only the head comes along; a handler that needs more of the element has to fetch it by the
    // guid.
    API_Elem_Head head;
};

// Only the first number is given and the others count on from it, up to 7 for IsVisible. A new
// message in the middle would shift those after it.
enum class PaletteMessage : Int32 { Close = 1, HideBegin, HideEnd, DisableBegin, DisableEnd, Open, IsVisible };

using APIMenuCommandProc = GSErrCode (*)(const API_MenuParams* parameters);
using APIElementEventHandlerProc = GSErrCode (*)(const API_NotifyElementType* notification);
using APIProjectEventHandlerProc = GSErrCode (*)(UInt32 event, Int32 parameter);
using APISelectionChangeHandlerProc = GSErrCode (*)(const API_Neig* last);
using APIPaletteControlCallBackProc = GSErrCode (*)(Int32 referenceId, PaletteMessage message, void* parameter);
using RubberLineInfoProc = void (*)(const API_RubberLineInfo* info);

// What the general services are asked to do.
enum class Selector : UInt32 {
    // The code is the four bytes of the text: "ALIB" gives 0x414C4942. Upper and lower case
    // therefore make different selectors.
    AddLibrary = FourCharCode("ALIB"),
    GetLibraryGlobals = FourCharCode("GDOP"),
    ChangeLibraryGlobals = FourCharCode("CDOP"),
    IsSuspendGroupOn = FourCharCode("ISSG"),
    GetStories = FourCharCode("GSTO"),
    // Goes through ACAPI_Environment, with the address of a window handle as the first argument.
    GetMainWindow = FourCharCode("hWND"),

    OpenParameters = FourCharCode("OPAR"),
    GetParameters = FourCharCode("GPAR"),
    CloseParameters = FourCharCode("CPAR"),
    NeigToElemType = FourCharCode("NTOE"),
    RunParamScript = FourCharCode("RPAS"),
    GetElemTypeName = FourCharCode("GETN"),

    DrawRubberLine = FourCharCode("DRLI"),
    GetPoint = FourCharCode("IPOI"),
    ToolSettings = FourCharCode("SETD"),

    Zoom = FourCharCode("ZOOM"),

    ToggleSuspendGroups = FourCharCode("SUSP"),
};
