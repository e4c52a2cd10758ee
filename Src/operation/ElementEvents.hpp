// Answers the host's notifications of new, copied, changed and deleted elements: finds the hosts that an edit bears
// on, has their tiles re-fitted, and keeps the links current.
#pragma once

#include "API/Records.hpp"

GSErrCode ElementEventHandler(const API_NotifyElementType* notification);
