// The add-on's texts, and the ways in which they reach the user.
#pragma once

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

namespace StringList {
constexpr short ToolNames = 201;
constexpr short AddOnInfo = 32000;
constexpr short Messages = 32600;
constexpr short Menu = 32700;
constexpr short SecondMenu = 32710;
} // namespace StringList

// Positions in StringList::Messages.
enum class Message : Int32 {
    NothingSelected = 10,
    UnsupportedElement = 13,
    TilePartMissing = 14,
    NotATile = 16,
    ElementNotRead = 17,
    LibraryNotLoaded = 18,
    SlantedWall = 19,
    CurvedWall = 20,
    TileNotCreated = 21,
    TexturePathTooLong = 22,
    UpdateAddressRefused = 23,
    UpdateTitle = 24,
    UpdateOffer = 25,
    UpdateButton = 26,
    CancelButton = 27,
};

// Empty when there is no such entry.
GS::UniString ReadText(short list, Int32 position);
GS::UniString MessageText(Message message);

// In the report window and in an alert.
void ShowMessage(Message message);
// In the report window alone.
void ReportMessage(Message message);
