// The add-on's menu: loading the library and palette, the user guide, and the About dialog.
#pragma once

#include "API/Records.hpp"

GSErrCode MenuCommandHandler(const API_MenuParams* parameters);
