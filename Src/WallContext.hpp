// Works out the exposed regions of one face of a straight, vertical wall.
//
// Side 1 is the wall's outside face and side 0 the other. A side's frame has the reference line on its x axis and the
// wall's base at z = 0; the wall spans x from 0 to its length when it is flipped, and from minus its length to 0 when
// it is not.
#pragma once

#include "TileSurface.hpp"
#include "ZV_Element3D.hpp"

// From the reference line to the face of that side.
double SideOffset(const API_WallType& wall, int side);

// Serves one request: build it, ask it for one side, and let it go.
class WallContext {
public:
    // Throws when the element is not a wall or cannot be read.
    explicit WallContext(const API_Guid& wallGuid);

    // One surface for each region, in the clipper's order. A hairline is no region. Any side but 0 is side 1.
    std::vector<TileSurface> GetSideSurfaces(int side);

    // False when a host read failed, so that the regions may not be the wall's true ones.
    bool IsComplete() const { return complete; }

private:
    void InitFromWall();
    std::vector<API_Guid> GetConnectedWalls();
    bool IsParallelWall(const API_Guid& other);
    double ReadBaseHeight();
    void ComputeSideRegions(int side);

    API_Element wall;
    Geometry::Point2<double> begin{};
    Geometry::Point2<double> end{};
    double directionAngle = 0;
    double sideOffset0 = 0;
    double sideOffset1 = 0;
    bool flipped = false;
    std::vector<ContourList> sideRegions;
    ZV_Element3D wallModel;
    bool complete = true;
};
