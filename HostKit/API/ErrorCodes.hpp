// The host's error codes, as far as add-on or host tell them apart.
#pragma once

#include "GS/Types.hpp"

// The literal is too large for a signed 32-bit integer and so is unsigned; the cast gives it the
// type that the services return. The add-on's entry points also return this one while they have no
// service table.
constexpr auto APIERR_GENERAL = static_cast<GSErrCode>(0x81060001);
constexpr auto APIERR_MEMFULL = static_cast<GSErrCode>(0x81060002);
constexpr auto APIERR_CANCEL = static_cast<GSErrCode>(0x81060003);
constexpr auto APIERR_BADID = static_cast<GSErrCode>(0x81060065);
constexpr auto APIERR_BADINDEX = static_cast<GSErrCode>(0x81060066);
constexpr auto APIERR_BADNAME = static_cast<GSErrCode>(0x81060067);
// ACAPI_Element_ChangeDefaults returns this itself when it gets neither memo nor mask.
constexpr auto APIERR_BADPARS = static_cast<GSErrCode>(0x81060068);
constexpr auto APIERR_NO3D = static_cast<GSErrCode>(0x810600C9);
constexpr auto APIERR_NOLIB = static_cast<GSErrCode>(0x810600CC);
constexpr auto APIERR_NOSEL = static_cast<GSErrCode>(0x810600CE);
constexpr auto APIERR_LINKEXIST = static_cast<GSErrCode>(0x810600DE);
constexpr auto APIERR_LINKNOTEXIST = static_cast<GSErrCode>(0x810600DF);
constexpr auto APIERR_DELETED = static_cast<GSErrCode>(0x8106012E);
// Also the answer of ACAPI_GetOwnLocation when the add-on's own file is not known.
constexpr auto APIERR_NOTINIT = static_cast<GSErrCode>(0x81060385);
constexpr auto APIERR_NESTING = static_cast<GSErrCode>(0x81060386);
// Also returned without reaching the host, when the slot of a service is empty.
constexpr auto APIERR_NOTSUPPORTED = static_cast<GSErrCode>(0x81060387);
constexpr auto APIERR_REFUSEDCMD = static_cast<GSErrCode>(0x81060388);
constexpr auto APIERR_NEEDSUNDOSCOPE = static_cast<GSErrCode>(0x8106038D);
