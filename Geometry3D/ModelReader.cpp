/*
 * Copies an element's 3D model out of the host into bodies that stand on their own. ReadBodies
 * asks for the range of body indexes, ReadBody fetches each body record, and a BodyReader then
 * fetches the lists whose lengths that record gives. One error code is shared by all lists of a
 * body, so the first failure also skips the lists after it. What was read until then still becomes
 * a body.
 */
#include "ModelReader.hpp"

#include "AddOn/AddOnInterface.hpp"
#include "GS/Debug.hpp"

#include <cstdlib>

namespace {

// Entry `number`, from 1; null outside the list.
template <typename Item>
const Item* Numbered(const std::vector<Item>& list, std::int64_t number)
{
    // In a list of 8, number 1 gives the first item and 8 the last, while 0 and 9 give null. The
    // range is checked before the cast, so a negative number never becomes a huge index.
    return number >= 1 && number <= std::ssize(list) ? &list[static_cast<size_t>(number - 1)] : nullptr;
}

// Reads the components of the body whose record was read last, up to the first that fails.
class BodyReader {
public:
    explicit BodyReader(const API_Body3D& bodyRecord) : record(bodyRecord) {}

    ZV_Body3D Read()
    {
        // The order is needed: edges look up vertices, and polygons look up vectors, references
        // and edges.
        Trace(" Vertice Indexes:\n");
        ReadList(ComponentType::Vertex, record.vertexCount, vertices, &BodyReader::AddVertex);
        Trace("\n Edge Indexes:\n");
        ReadList(ComponentType::Edge, record.edgeCount, edges, &BodyReader::AddEdge);
        Trace(" Normal V Indexes:\n");
        ReadList(ComponentType::Vector, record.vectorCount, vectors, &BodyReader::AddVector);
        Trace("\n Poly Edge Refs: ");
        ReadList(ComponentType::EdgeReference, record.edgeReferenceCount, references, &BodyReader::AddReference);
        Trace("\n Poly Refs:\n");
        ReadList(ComponentType::Polygon, record.polygonCount, polygons, &BodyReader::AddPolygon);

        // Only now may the separators go, since polygons find edges by position. The polygons hold
        // copies of their edges and are not affected.
        std::erase_if(edges, [](const ZV_Edge3D& edge) { return edge.IsSeparator(); });
        // The lists are moved out, so a reader serves for one call of Read.
        return {std::move(vertices), std::move(edges), std::move(polygons), std::move(vectors)};
    }

    GSErrCode Error() const { return error; }

private:
    template <typename Item>
    void ReadList(ComponentType type, Int32 count, std::vector<Item>& list, void (BodyReader::*add)())
    {
        // The count is the host's word; it decides how much is read, not how much is set aside.
        constexpr Int32 kMostReserved = 4096;
        // A negative count reserves nothing and the loop does not run. A count of 10000 reserves
        // 4096 items, and the list grows beyond that only as items arrive.
        list.reserve(static_cast<size_t>(std::clamp(count, 0, kMostReserved)));
        for (Int32 done = 0; done < count && error == NoError; ++done) {
            component.type = type;
            component.index = done + 1;
            error = Get3DComponent(component);
            if (error == NoError)
                (this->*add)();
        }
    }

    void AddVertex()
    {
        const API_Coord3D& p = component.vertex;
        vertices.emplace_back(p.x, p.y, p.z);
        if (!tracing)
            return;
        // Only the trace applies the matrix; the stored vertex keeps the coordinates as delivered.
        // The translation is the fourth value of each row here, unlike in TransformMatrix, where
        // it fills the last row.
        const auto row = [&, &m = record.matrix](size_t r) {
            return m[4 * r] * p.x + m[4 * r + 1] * p.y + m[4 * r + 2] * p.z + m[4 * r + 3];
        };
        TraceTriple({row(0), row(1), row(2)});
    }

    // Until the body is built a separator stands in for a bad edge, so that the edges after it keep their numbers.
    void AddEdge()
    {
        const ZV_Vertex3D* first = Numbered(vertices, component.edge.firstVertex);
        const ZV_Vertex3D* second = Numbered(vertices, component.edge.secondVertex);
        if (first != nullptr && second != nullptr)
            edges.emplace_back(*first, *second, false);
        else
            edges.emplace_back();
    }

    void AddVector()
    {
        vectors.emplace_back(component.vector.x, component.vector.y, component.vector.z);
        TraceTriple(component.vector);
    }

    void AddReference()
    {
        // Kept with its sign, and zeros too, because AddPolygon reads direction and loop breaks
        // from them.
        references.push_back(component.edgeReference);
        if (tracing)
            DBPrintf("%d ", component.edgeReference);
    }

    // A polygon that depends on an index outside its list is left out.
    void AddPolygon()
    {
        const API_Polygon3D& polygon = component.polygon;
        // The sign only tells which way the normal points, so the lookup uses the absolute value.
        // It is taken in 64 bits, where even the lowest Int32 has one.
        const ZV_Vector3D* vector = Numbered(vectors, std::llabs(polygon.vector));
        if (vector == nullptr)
            return;

        std::span<const Int32> numbers;
        // A first reference beyond the last means no edges. Such a polygon is kept, with no loops.
        if (polygon.firstReference <= polygon.lastReference) {
            const Int32* first = Numbered(references, polygon.firstReference);
            const Int32* last = Numbered(references, polygon.lastReference);
            if (first == nullptr || last == nullptr)
                return;
            // With both ends inside the list and in order, everything between them is too. The
            // list is complete by now, so the span stays valid.
            numbers = {first, last + 1};
        }

        std::vector<PolyEdgeRef> edgeRefs;
        edgeRefs.reserve(numbers.size());
        for (const Int32 number : numbers) {
            const ZV_Edge3D* edge = Numbered(edges, std::llabs(number));
            // References 5, -7, 0, 9 give edge 5 forwards, edge 7 backwards, the end of a loop,
            // and edge 9 as the start of the next.
            if (number == 0)
                edgeRefs.emplace_back();
            else if (edge != nullptr && !edge->IsSeparator())
                edgeRefs.push_back({*edge, number < 0});
            else
                return;
        }

        // Must come before edgeRefs is moved into the polygon.
        ContourList loops = TraceLoops(edgeRefs);
        const ZV_Vector3D normal = polygon.vector < 0 ? ZV_Vector3D(-vector->x, -vector->y, -vector->z) : *vector;
        polygons.emplace_back(std::move(edgeRefs), std::move(loops), normal);
        TracePolygon(numbers);
    }

    void Trace(const char* text) const
    {
        if (tracing)
            DBPrintf("%s", text);
    }

    void TraceTriple(const API_Coord3D& triple) const
    {
        if (tracing)
            DBPrintf("%d: { %f, %f, %f},\n", component.index, triple.x, triple.y, triple.z);
    }

    void TracePolygon(std::span<const Int32> numbers) const
    {
        if (!tracing)
            return;
        DBPrintf("%d\n", component.index);
        std::for_each(numbers.rbegin(), numbers.rend(), [](Int32 number) { DBPrintf("%d\t", number); });
        DBPrintf("\n");
    }

    const API_Body3D record;
    // Asked once per reader, so a body is traced either as a whole or not at all.
    const bool tracing = DBIsListening();
    API_Component3D component{};
    GSErrCode error = NoError;

    std::vector<ZV_Vertex3D> vertices;
    std::vector<ZV_Edge3D> edges;
    std::vector<ZV_Vector3D> vectors;
    std::vector<Int32> references;
    std::vector<ZV_Polygon3D_with_Openings> polygons;
};

GSErrCode ReadBody(Int32 index, std::vector<ZV_Body3D>& bodies)
{
    API_Component3D component{};
    component.type = ComponentType::Body;
    component.index = index;
    if (const GSErrCode error = Get3DComponent(component); error != NoError)
        return error;
    BodyReader reader(component.body);
    // The body is added even when its reading broke off. Error is asked afterwards, because Read
    // is what sets it.
    bodies.push_back(reader.Read());
    return reader.Error();
}

} // namespace

GSErrCode GetElement3DInfo(const API_Elem_Head& head, API_ElemInfo3D& info)
{
    return ACAPI_Element_Get3DInfo(head, &info);
}

GSErrCode Get3DComponent(API_Component3D& component)
{
    return ACAPI_3D_GetComponent(&component);
}

GSErrCode ReadBodies(const API_Guid& element, std::vector<ZV_Body3D>& bodies)
{
    API_Elem_Head head{};
    head.guid = element;
    API_ElemInfo3D info{};
    if (const GSErrCode error = GetElement3DInfo(head, info); error != NoError) {
        DBPrintf("%s", GetApiErrorName(error));
        return error;
    }
    // Counted in 64 bits, so the loop also ends when lastBody is the highest Int32. An empty range
    // gives no bodies and no error.
    for (std::int64_t index = info.firstBody; index <= info.lastBody; ++index) {
        const GSErrCode error = ReadBody(static_cast<Int32>(index), bodies);
        // A deleted body is passed over. A deleted component ends the reading of its own body,
        // which keeps what came before, and the next body follows.
        if (error != NoError && error != APIERR_DELETED)
            return error;
    }
    return NoError;
}
