// The host's records of elements, their memos, parameters and relations. Metres and radians.
#pragma once

#include "GS/Guid.hpp"
#include "GS/Memory.hpp"
#include "Geometry/Geometry.hpp"

#include <algorithm>
#include <cstring>

using API_Guid = GS::Guid;
using API_Coord = Geometry::Point2<double>;
using API_Coord3D = Geometry::Vector3<double>;

struct API_Sector {
    API_Coord start;
    API_Coord end;

    bool operator==(const API_Sector&) const = default;
};

// The 32-bit value whose bytes, most significant first, spell the text.
constexpr UInt32 FourCharCode(std::string_view text)
{
    UInt32 code = 0;
    for (const char letter : text)
        code = code << 8 | static_cast<unsigned char>(letter);
    return code;
}

// The text in a record's character field, up to its terminator.
template <typename Char, size_t Size>
std::basic_string_view<Char> FieldText(const Char (&field)[Size])
{
    return {field, std::find(field, field + Size, Char{})};
}

// False, with the field untouched, when the text and its terminator do not fit.
template <typename Char, size_t Size>
bool SetFieldText(Char (&field)[Size], std::type_identity_t<std::basic_string_view<Char>> text)
{
    if (text.size() >= Size)
        return false;
    *std::copy(text.begin(), text.end(), field) = Char{};
    return true;
}

enum class ElementType : Int32 { None = 0, Wall = 1, Column = 2, Object = 6, Slab = 8, Roof = 9, Owned = 74 };

struct API_ToolBoxItem {
    ElementType type;
    UInt32 variation;
};

constexpr API_ToolBoxItem kObjectTool{ElementType::Object, FourCharCode("SYMB")};

struct API_Elem_Head {
    ElementType type;
    UInt32 variation;
    API_Guid guid;
    short floorInd;
    // The element's layer in the plan's drawing order; 0 leaves it to the host.
    std::uint8_t drawOrder;
};

struct API_WallType {
    API_Elem_Head head;
    API_Coord begC;
    API_Coord endC;
    // The arc angle; 0 for a straight wall.
    double angle;
    double slantAlpha;
    double slantBeta;
    // The bottom above the home story.
    double baseOffset;
    double height;
    double thickness;
    // From the reference line to the outside face, which lies on its left unless the wall is flipped.
    double referenceOffset;
    bool flipped;
};

struct API_SlabType {
    API_Elem_Head head;
    // The reference plane above the home story, and the top above the reference plane.
    double level;
    double topOffset;
};

struct API_ObjectType {
    API_Elem_Head head;
    Int32 libInd;
    API_Coord pos;
    double angle;
    double level;
    double sizeA;
    double sizeB;
    bool mirrored;
};

struct API_OwnedType {
    API_Elem_Head head;
    API_Guid owner;
};

// Starts zero-filled. The same record serves as a change mask: see SelectField.
union API_Element {
    API_Elem_Head header;
    API_WallType wall;
    API_SlabType slab;
    API_ObjectType object;
    API_OwnedType owned;

    API_Element() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
    explicit API_Element(const API_Guid& guid) : API_Element() { header.guid = guid; }
};

template <typename Field>
void SelectField(Field& fieldOfMask)
{
    *reinterpret_cast<unsigned char*>(&fieldOfMask) = 0xFF;
}

template <typename Field>
bool IsFieldSelected(const Field& fieldOfMask)
{
    return *reinterpret_cast<const unsigned char*>(&fieldOfMask) != 0;
}

enum class ParameterType : Int32 { Real, Text, RealArray };

// One parameter of a library part. Lists of them are handles, released with ACAPI_DisposeAddParHdl.
struct API_AddParType {
    char name[32];
    ParameterType type;
    Int32 dim1;
    Int32 dim2;
    struct {
        double real;
        // dim1 rows of dim2 values.
        double** array;
        GS::uchar_t text[256];
    } value;
};

// Bends the edge between two coordinates of a polygon; counter-clockwise for a positive angle.
struct API_Arc {
    Int32 beginIndex;
    Int32 endIndex;
    double angle;
};

namespace MemoPart {
constexpr std::uint64_t Polygon = 1;
constexpr std::uint64_t Parameters = 4;
constexpr std::uint64_t PolygonWithEdgeData = 0x000C0001;
} // namespace MemoPart

// Coordinates count from 1. pends[0] is 0; pends[k] is the last coordinate of contour k, which repeats its first.
struct API_ElementMemo {
    API_Coord** coords;
    Int32** pends;
    API_Arc** parcs;
    API_AddParType** params;
};

struct API_ConnectedWall {
    API_Guid guid;
};

struct API_ConnectionList {
    API_ConnectedWall** items;
    Int32 count;
};

// The five connection lists of a wall, in the record's order.
enum class Connection { AtBegin, AtEnd, StemOnThis, ThisEndsOn, Crossing };
constexpr size_t kConnectionKinds = 5;

// The trimmed footprint is laid out like a memo's polygon.
struct API_WallRelation {
    API_Coord** coords;
    Int32** pends;
    API_Arc** parcs;
    std::array<API_ConnectionList, kConnectionKinds> connections;
};
