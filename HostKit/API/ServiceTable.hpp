// The binary interface between host and add-on: the record of entry points one way, the service table the other.
#pragma once

#include "API/ErrorCodes.hpp"
#include "API/Model3D.hpp"
#include "API/Records.hpp"

#include <cstddef>
#include <functional>

// The host's opaque name for the add-on, from Initialize to FreeData.
using API_Token = void*;

constexpr Int32 kInterfaceVersion = 0x00190001;
constexpr Int32 kKitRelease = 25000;

// The order and size of the fields are fixed by the interface. The version takes 4 bytes and 4 of
// padding, the four pointers fill bytes 8 to 39, kitRelease stands at 40, and 76 reserved bytes
// bring the record to 120.
struct API_EntryPoints {
    Int32 interfaceVersion;
    Int32 (*checkEnvironment)(API_EnvirParams* environment);
    GSErrCode (*registerInterface)();
    GSErrCode (*initialize)(API_Token token);
    GSErrCode (*freeData)();
    Int32 kitRelease;
    // Reaches the host as zeros, because GetExportedFuncAddrs clears the whole record first. A new
    // field would have to take its bytes from here to keep the size.
    std::array<std::byte, 76> reserved;
};

// Holds only with 8-byte pointers; a 32-bit build stops here.
static_assert(sizeof(API_EntryPoints) == 120 && offsetof(API_EntryPoints, checkEnvironment) == 8 &&
              offsetof(API_EntryPoints, kitRelease) == 40);

// An empty slot is a service that the host does not offer.
using ServiceTable = std::array<void (*)(), 616>;
// 616 slots of 8 bytes each. The slots named below end at 38.
static_assert(sizeof(ServiceTable) == 4928);

// The add-on's two exports.
extern "C" void GetExportedFuncAddrs(API_EntryPoints* entryPoints);
extern "C" GSErrCode SetImportedFuncAddrs(const ServiceTable* table);

// One slot of the table, with the type of the function in it.
template <typename... Arguments>
struct ServiceSlot {
    using Function = GSErrCode (*)(Arguments...);

    // The index alone picks the function; In and Put do not look at the name.
    size_t index;
    std::string_view name;

    // The table stores one neutral pointer type, so the function must be cast back to its real
    // type before it is called. The argument list of the slot is the only record of that type: if
    // it differs from the function in the table, the compiler does not notice and the call is
    // undefined. An empty slot comes out as null.
    Function In(const ServiceTable& table) const { return reinterpret_cast<Function>(table[index]); }
    // The reverse of In. Casting a function pointer there and back gives the same pointer.
    void Put(ServiceTable& table, Function function) const { table[index] = reinterpret_cast<void (*)()>(function); }
};

namespace Service {

// Puts the token in front, so Slot<bool> stands for a function that takes a token and a bool.
template <typename... Arguments>
using Slot = ServiceSlot<API_Token, Arguments...>;
using Guid = const API_Guid*;
using Guids = GS::Array<API_Guid>;
using Command = std::function<GSErrCode()>;

// clang-format off
// These two are called before there is a token.
inline constexpr ServiceSlot<const API_MenuRegistration*> RegisterMenu{0, "Register_Menu"};
// Takes no arguments at all, whereas a Slot<> such as DeselectAll still takes the token.
inline constexpr ServiceSlot<> RegisterBuiltInLibrary{1, "Register_BuiltInLibrary"};

inline constexpr Slot<bool> KeepInMemory{2, "KeepInMemory"};
inline constexpr Slot<short, APIMenuCommandProc> InstallMenuHandler{3, "Install_MenuHandler"};
inline constexpr Slot<Int32, APIPaletteControlCallBackProc, UInt32, Guid> RegisterModelessWindow{4, "RegisterModelessWindow"};
inline constexpr Slot<Int32> UnregisterModelessWindow{5, "UnregisterModelessWindow"};
// The command crosses as a pointer to a std::function, so both sides must agree on the layout of
// that class.
inline constexpr Slot<const GS::UniString*, const Command*> CallUndoableCommand{6, "CallUndoableCommand"};
inline constexpr Slot<const GS::UniString*, bool> WriteReport{7, "WriteReport"};

// In this and the next three slots the selector decides what the untyped pointers mean, and the
// compiler cannot check them.
inline constexpr Slot<Selector, void*, void*, void*> Environment{8, "Environment"};
inline constexpr Slot<Selector, void*, void*, void*, void*> Goodies{9, "Goodies"};
inline constexpr Slot<Selector, void*, void*, void*, void*, void*> Interface{10, "Interface"};
inline constexpr Slot<Selector, void*, void*, void*> Automate{11, "Automate"};

inline constexpr Slot<APIElementEventHandlerProc> InstallElementObserver{12, "Notify_InstallElementObserver"};
inline constexpr Slot<const API_ToolBoxItem*, APIElementEventHandlerProc> CatchNewElement{13, "Notify_CatchNewElement"};
inline constexpr Slot<UInt32, APIProjectEventHandlerProc> CatchProjectEvent{14, "Notify_CatchProjectEvent"};
inline constexpr Slot<APISelectionChangeHandlerProc> CatchSelectionChange{15, "Notify_CatchSelectionChange"};
inline constexpr Slot<API_Element*, API_ElementMemo*, std::uint64_t, void*> GetParentElement{16, "Notify_GetParentElement"};

inline constexpr Slot<API_SelectionInfo*, GS::Array<API_Neig>*, bool, bool, Int32> GetSelection{17, "Selection_Get"};
inline constexpr Slot<> DeselectAll{18, "Element_DeselectAll"};
// The selector comes before the elements here, but after them in ACAPI_Element_Tool.
inline constexpr Slot<Selector, const Guids*, void*> ElementTool{19, "Element_Tool"};

inline constexpr Slot<API_Element*, UInt32> GetElement{20, "Element_Get"};
inline constexpr Slot<Guid, API_ElementMemo*, std::uint64_t> GetMemo{21, "Element_GetMemo"};
inline constexpr Slot<API_Element*, API_ElementMemo*> GetDefaults{22, "Element_GetDefaults"};
inline constexpr Slot<const API_Element*, const API_ElementMemo*, const API_Element*> ChangeDefaults{23, "Element_ChangeDefaults"};
inline constexpr Slot<API_Element*, const API_ElementMemo*> CreateElement{24, "Element_Create"};
// The element comes first and its change mask second. Both have the same type, so swapping them
// still compiles.
inline constexpr Slot<const API_Element*, const API_Element*, const API_ElementMemo*, std::uint64_t, bool> ChangeElement{25, "Element_Change"};
inline constexpr Slot<const Guids*> DeleteElements{26, "Element_Delete"};
inline constexpr Slot<Guid, ElementType, API_WallRelation*, UInt32> GetRelations{27, "Element_GetRelations"};
inline constexpr Slot<Guid, UInt32> AttachObserver{28, "Element_AttachObserver"};

inline constexpr Slot<Guid, Guids*> GetLinks{29, "Element_GetLinks"};
// From, then to; the compiler cannot tell the two apart.
inline constexpr Slot<Guid, Guid, UInt32*> GetLinkFlags{30, "Element_GetLinkFlags"};
inline constexpr Slot<Guid, Guid, UInt32> Link{31, "Element_Link"};
inline constexpr Slot<Guid, Guid> Unlink{32, "Element_Unlink"};

inline constexpr Slot<const API_Elem_Head*, API_ElemInfo3D*> Get3DInfo{33, "Element_Get3DInfo"};
inline constexpr Slot<API_Component3D*> GetComponent{34, "3D_GetComponent"};

inline constexpr Slot<API_LibPart*, bool, bool> SearchLibPart{35, "LibPart_Search"};
// The last argument is the address of a handle, so that the service can set the handle itself.
inline constexpr Slot<Int32, double*, double*, Int32*, API_AddParType***> GetLibPartParams{36, "LibPart_GetParams"};

inline constexpr Slot<API_ElementMemo*> DisposeMemo{37, "DisposeElemMemoHdls"};
inline constexpr Slot<API_AddParType***> DisposeParameters{38, "DisposeAddParHdl"};
// clang-format on

} // namespace Service
