// Reads an element's bodies through the host's 3D services, with a trace on the debug output.
#pragma once

#include "API/ErrorCodes.hpp"
#include "API/Model3D.hpp"
#include "ZV_Element3D.hpp"

GSErrCode GetElement3DInfo(const API_Elem_Head& head, API_ElemInfo3D& info);
GSErrCode Get3DComponent(API_Component3D& component);

// "???" for a code that has no name.
const char* GetApiErrorName(int code);

// Appends what can be read, and answers the error that ended the reading. Deleted bodies and components are no error.
GSErrCode ReadBodies(const API_Guid& element, std::vector<ZV_Body3D>& bodies);
