/*
 * Checks how a wall's 3D model is read from the host, component by component, into bodies,
 * polygons and contours. The fixture builds one wall that falls into three bodies, so the tests
 * can work out the number of host calls and see which bodies survive an error. Failures are
 * injected by call number with Fail, and bad data with Tamper, which changes components on their
 * way to the reader. The last test covers the texts for the host's error codes.
 */
#include "HostControl.hpp"
#include "ModelReader.hpp"
#include "Site.hpp"

namespace {

// The plane y = 0.1 with its normal along y, which is the left face of a wall 0.2 m thick drawn
// along the x axis.
const ZV_Plane3D kLeftFace({0, 1, 0}, {0, 0.1, 0});

// A wall that two older walls cut into three bodies. Each has 8 vertices, 12 edges, 3 vectors, 24 references and
// 6 polygons.
class ModelReading : public testing::Test {
protected:
    // The sum is 54: one call for the body itself, then one for each of its parts in this order.
    // Call 55 is therefore the second body.
    static constexpr size_t kCallsPerBody = 1 + 8 + 12 + 3 + 24 + 6;

    ModelReading()
    {
        site.Add("a", PlainWall({1, -2}, {1, 2}));
        site.Add("b", PlainWall({3, -2}, {3, 2}));
        site.Add("w", PlainWall());
    }

    ZV_Element3D Read() { return ZV_Element3D(site.Get("w").Guid()); }

    std::vector<size_t> PolygonCounts()
    {
        std::vector<size_t> counts;
        const ZV_Element3D element = Read();
        for (const ZV_Body3D& body : element.GetBodies())
            counts.push_back(body.GetPolygons().size());
        return counts;
    }

    // The host hands out its components with this change.
    void Tamper(const std::function<void(API_Component3D&)>& change)
    {
        // The original runs first, so the change works on what the host filled in. The host's
        // error code is passed on as it was.
        site.Wrap<Service::GetComponent>([change](auto original, API_Token token, API_Component3D* component) {
            const GSErrCode error = original(token, component);
            change(*component);
            return error;
        });
    }

    Site site{kLinked};
};

TEST_F(ModelReading, TakesOneCallForEachComponent)
{
    const std::vector<std::string> calls = site.CallsOf([&] { Read(); });
    // One call to Element_Get3DInfo and 3 x 54 calls for components make 163.
    EXPECT_EQ(calls.size(), 1 + 3 * kCallsPerBody);
    EXPECT_EQ(std::ranges::count(calls, "Element_Get3DInfo"), 1);

    std::vector<double> ends;
    // The crossing walls stand at x = 1 and x = 3 and take 0.1 m to either side, so the bodies end
    // at 0.9, 2.9 and 5. Contour 0 is the outer one.
    for (const ContourList& face : Read().GetContoursInPlane(kLeftFace))
        ends.push_back(std::ranges::max(face.at(0), {}, &ZV_Vertex3D::x).x);
    EXPECT_THAT(ends, testing::Pointwise(testing::DoubleNear(1e-9), {0.9, 2.9, 5.0}));
    EXPECT_EQ(Read().GetPolygonsInPlane(kLeftFace).size(), 3);
}

TEST_F(ModelReading, GoesOnAfterWhatIsDeletedAndStopsAtAFailure)
{
    // The expected calls include the one to Element_Get3DInfo. A deleted second body costs 54 + 1
    // + 54 component calls, 110 in total, and is dropped from the list. Call 12 is the third edge,
    // after one body and eight vertices. Deleting it leaves the first body in the list without
    // polygons, and reading goes on with the next body: 1 + 12 + 108 = 121 calls. Any other error
    // ends the whole read, but what was read before it is kept, such as five polygons when the
    // sixth fails.
    const struct {
        const char* name;
        size_t call;
        GSErrCode error;
        std::vector<size_t> polygons;
        size_t calls;
    } cases[] = {
        {"a deleted body", kCallsPerBody + 1, APIERR_DELETED, {6, 6}, 2 * kCallsPerBody + 2},
        {"a failing body", kCallsPerBody + 1, APIERR_GENERAL, {6}, kCallsPerBody + 2},
        {"a deleted edge", 12, APIERR_DELETED, {0, 6, 6}, 2 * kCallsPerBody + 13},
        {"a failing edge", 12, APIERR_GENERAL, {0}, 13},
        {"a failing last polygon", kCallsPerBody, APIERR_GENERAL, {5}, kCallsPerBody + 1},
    };
    for (const auto& test : cases) {
        site.Fail("3D_GetComponent", test.call, test.error);
        site.calls = 0;
        EXPECT_EQ(PolygonCounts(), test.polygons) << test.name;
        EXPECT_EQ(site.calls, test.calls) << test.name;
        // Set again because the read above has already gone past the failing call.
        site.Fail("3D_GetComponent", test.call, test.error);
        EXPECT_EQ(Read().IsComplete(), test.error == APIERR_DELETED) << test.name;
    }
}

TEST_F(ModelReading, LeavesOutPolygonsThatDependOnABadIndex)
{
    using enum ComponentType;
    // Two of the six polygons share an edge, so a bad vertex in an edge costs two and leaves 4. An
    // edge reference belongs to a single polygon, so a bad one leaves 5. INT32_MIN has no positive
    // counterpart in 32 bits, so it cannot simply be negated to get an edge number. An empty range
    // of references is not an error, and that polygon stays.
    const struct {
        const char* name;
        ComponentType type;
        void (*spoil)(API_Component3D&);
        size_t left;
    } cases[] = {
        {"a vertex past the end", Edge, [](API_Component3D& c) { c.edge.secondVertex = 9; }, 4},
        {"vertex 0", Edge, [](API_Component3D& c) { c.edge.firstVertex = 0; }, 4},
        {"the lowest edge number", EdgeReference, [](API_Component3D& c) { c.edgeReference = INT32_MIN; }, 5},
        {"vector 0", Polygon, [](API_Component3D& c) { c.polygon.vector = 0; }, 5},
        {"references past the end", Polygon, [](API_Component3D& c) { c.polygon.lastReference = INT32_MAX; }, 5},
        {"no references at all", Polygon, [](API_Component3D& c) { c.polygon.lastReference = -1; }, 6},
    };
    // The lambda captures this pointer by reference, so one wrapper serves all the cases as the
    // loop moves it on. Index 1 occurs in each body, which is why the three counts are equal.
    const auto* current = cases;
    Tamper([&](API_Component3D& component) {
        if (component.type == current->type && component.index == 1)
            current->spoil(component);
    });
    for (; current != std::end(cases); ++current) {
        EXPECT_THAT(PolygonCounts(), ElementsAre(current->left, current->left, current->left)) << current->name;
        // The face that depends on none of them is untouched.
        EXPECT_EQ(Read().GetContoursInPlane(kLeftFace).size(), 3) << current->name;
    }
}

TEST_F(ModelReading, CopyingReadsAgainWhileAssigningAndMovingKeepTransforms)
{
    ZV_Element3D moved = Read();
    moved.Translate(0, 1, 0);
    const ZV_Plane3D movedFace({0, 1, 0}, {0, 1.1, 0});
    // The copy is found on the plane from before the move, because it holds the model as the host
    // gives it.
    EXPECT_EQ(ZV_Element3D(moved).GetContoursInPlane(kLeftFace).size(), 3);

    ZV_Element3D assigned;
    EXPECT_THAT(site.CallsOf([&] { assigned = moved; }), IsEmpty());
    EXPECT_EQ(assigned.GetContoursInPlane(movedFace).size(), 3);
    // This comes last because it empties the source.
    EXPECT_EQ(ZV_Element3D(std::move(moved)).GetContoursInPlane(movedFace).size(), 3);
}

TEST_F(ModelReading, TracesToTheDebugOutput)
{
    std::string trace;
    HostControl::Hooks().debugOutput = [&](std::string_view text) { trace += text; };
    // A tiny body in place of each, whose matrix moves it 10 m along x in the trace alone.
    Tamper([](API_Component3D& c) {
        // In the trace, vertex 1 has x = 1 * 0.5 + 10 = 10.5 and vertex 2 has 11. The element
        // itself keeps 0.5 and 1, as the checks below show.
        c.body = {1, 3, 2, 2, 1, {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0}};
        c.vertex = {c.index * 0.5, 0, -1};
        c.vector = {0, 0, 1};
        c.edge = {1, 2};
        // The 0 between 1 and -2 starts a second contour. A negative reference runs its edge
        // backwards, so the second contour begins at vertex 2, with x = 1, and the first at vertex
        // 1, with x = 0.5.
        c.edgeReference = std::array{1, 0, -2}[static_cast<size_t>(c.index - 1) % 3];
        // The negative vector number reverses the normal, so (0, 0, 1) is read as z = -1.
        c.polygon = {-1, 1, 3};
    });
    const ZV_Element3D element = Read();
    EXPECT_THAT(trace, testing::StartsWith(" Vertice Indexes:\n1: { 10.500000, 0.000000, -1.000000},\n"
                                           "2: { 11.000000, 0.000000, -1.000000},\n\n Edge Indexes:\n"
                                           " Normal V Indexes:\n1: { 0.000000, 0.000000, 1.000000},\n"
                                           "\n Poly Edge Refs: 1 0 -2 \n Poly Refs:\n1\n-2\t0\t1\t\n Vertice"));
    const ZV_Polygon3D_with_Openings& polygon = element.GetBodies().at(0).GetPolygons().at(0);
    EXPECT_EQ(polygon.GetNormal().z, -1);
    EXPECT_EQ(polygon.GetContours().at(0).at(0).x, 0.5);
    EXPECT_EQ(polygon.GetContours().at(1).at(0).x, 1);

    trace.clear();
    site.Fail("Element_Get3DInfo", 0, APIERR_DELETED);
    EXPECT_THAT(Read().GetBodies(), IsEmpty());
    EXPECT_EQ(trace, "APIERR_DELETED");
}

TEST(ErrorNames, CoverTheHostsCodes)
{
    EXPECT_STREQ(GetApiErrorName(0), "NoError");
    EXPECT_STREQ(GetApiErrorName(1), "???");
    EXPECT_STREQ(GetApiErrorName(APIERR_NOSEL), "APIERR_NOSEL - The selection was empty!");
    EXPECT_STREQ(GetApiErrorName(APIERR_NEEDSUNDOSCOPE), "APIERR_NEEDSUNDOSCOPE");
    int named = 0;
    // Tries the 2001 codes from one below APIERR_GENERAL upwards and counts those with a name of
    // their own. A name added or lost in this range changes the sum.
    for (int code = APIERR_GENERAL - 1; code < APIERR_GENERAL + 2000; ++code)
        named += std::string_view(GetApiErrorName(code)) != "???" ? 1 : 0;
    EXPECT_EQ(named, 73);
}

} // namespace
