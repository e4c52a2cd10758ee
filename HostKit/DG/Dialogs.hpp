// The dialog library's modal dialogs. There is no screen: the host answers them in the user's place.
#pragma once

#include "GS/UniString.hpp"
#include "IO/Location.hpp"
#include "RS/Resources.hpp"

#include <vector>

constexpr short kDialogOpened = 1;
constexpr short kDialogItemClicked = 4;
// Answering a click with anything but 0 closes the dialog.
using DGDialogCallback = short (*)(short message, short dialogId, short item, std::intptr_t userData,
                                   std::intptr_t messageData);

namespace DG {

struct Rect {
    short x;
    short y;
    short width;
    short height;

    bool operator==(const Rect&) const = default;
};

struct Alert {
    short type;
    GS::UniString title;
    GS::UniString largeText;
    GS::UniString smallText;
    std::vector<GS::UniString> buttons;
};

// A dialog resource while it is open. Item n is items[n - 1].
struct ModalDialog {
    enum class ItemKind : short { Picture = 1, Text, Button };
    struct Item {
        ItemKind kind;
        Rect rect;
        std::string_view picture;
        GS::UniString text;
    };

    short id;
    DGDialogCallback callback;
    std::intptr_t userData;
    Rect rect{};
    GS::UniString title{};
    std::vector<Item> items{};
    // The callback's answer to the click that closed the dialog; 0 while it is open.
    short result = 0;

    void Click(short item);
};

class FolderDialog {
public:
    bool SetFolder(const IO::Location& start);
    // True when the user confirmed.
    bool Invoke();
    const IO::Location& GetFolder() const { return folder; }

private:
    IO::Location folder;
};

} // namespace DG

namespace FTM {

// The named set of file types that a file or folder dialog offers.
struct FileTypeManager {
    std::string_view name;
};

} // namespace FTM

// Forgets where dialogs last stood on the screen.
void DGResetDialogRectangles();
short DGModalDialog(GSResModule dialogModule, short id, GSResModule pictureModule, DGDialogCallback callback,
                    std::intptr_t userData);
void DGSetItemText(short dialogId, short item, const GS::UniString& text);
// Answers the number of the chosen button, from 1. A button with an empty text is left out.
short DGAlert(short type, const GS::UniString& title, const GS::UniString& largeText, const GS::UniString& smallText,
              const GS::UniString& firstButton, const GS::UniString& secondButton, const GS::UniString& thirdButton);
