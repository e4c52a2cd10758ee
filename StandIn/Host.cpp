/*
 * Runs one add-on from loading to release and plays the user's part. The constructor connects
 * hooks and services, Start takes the add-on through its entry points in a fixed order, and Stop
 * closes its palette and frees it. A user action alters the project or presses a control, lets the
 * add-on's handlers run, and announces a changed selection last. The inherited state is what ties
 * these steps together, since the services work on it while a handler runs.
 */
#include "Host.hpp"

#include "HostControl.hpp"
#include "Records.hpp"

#include <stdexcept>

namespace StandIn {
namespace {

constexpr Int32 kIdentifier = 32500;

// A button has no text of its own: its caption is a text item that follows it.
DG::IconButton* FindButton(const DG::Palette& palette, const GS::UniString& caption)
{
    // The last button passed. A caption that comes before the first button answers null.
    DG::IconButton* button = nullptr;
    for (DG::Item* item : palette.GetItems()) {
        if (auto* next = dynamic_cast<DG::IconButton*>(item))
            button = next;
        else if (const auto* text = dynamic_cast<DG::StaticText*>(item); text != nullptr && text->GetText() == caption)
            return button;
    }
    return nullptr;
}

void ClickButtons(DG::ModalDialog& dialog)
{
    // Dialog items count from 1, so index 0 is clicked as item 1. The size is read again after
    // each click, because a click runs the dialog's own code.
    for (size_t i = 0; i < dialog.items.size(); ++i) {
        if (dialog.items[i].kind == DG::ModalDialog::ItemKind::Button)
            dialog.Click(static_cast<short>(i + 1));
    }
}

} // namespace

AddOnExports FindExports(const OS::Library& library)
{
    const AddOnExports exports{reinterpret_cast<decltype(&GetExportedFuncAddrs)>(library.Find("GetExportedFuncAddrs")),
                               reinterpret_cast<decltype(&SetImportedFuncAddrs)>(library.Find("SetImportedFuncAddrs"))};
    if (exports.getEntryPoints == nullptr || exports.setServices == nullptr)
        throw std::runtime_error("it does not export the add-on interface");
    return exports;
}

// blocksBefore is initialised last, so blocks taken by the state and the table are not counted as
// the add-on's.
Host::Host(Stories stories)
    : HostState(std::move(stories)), table(ServeFrom(this)), blocksBefore(HostControl::LiveBlocks())
{
    HostControl::KitHooks& hooks = HostControl::Hooks();
    hooks.addressOpened = [this](const std::string& address) { opened.push_back(address); };
    // Picks the last button: an alert with three buttons is answered with 3.
    hooks.answerAlert = [](const DG::Alert& alert) { return static_cast<short>(alert.buttons.size()); };
    hooks.workDialog = ClickButtons;
    // Reads the answers when the dialog opens, so those that Press has set for its step apply.
    hooks.chooseFolder = [this](const IO::Location& /*start*/) {
        return answers.folder ? std::optional(IO::Location(GS::UniString(*answers.folder))) : std::nullopt;
    };
}

Host::~Host()
{
    // Stop still calls into the add-on, so the hooks and services must outlast it.
    Stop();
    RSRemoveModuleImageCache(addOn.resources);
    HostControl::Hooks() = {};
    ServeFrom(nullptr);
}

void Host::Start(const AddOnExports& exports)
{
    // The version is checked before any of the entry points is called.
    exports.getEntryPoints(&entryPoints);
    if (entryPoints.interfaceVersion != kInterfaceVersion)
        throw std::runtime_error("it is made for another version of the interface");
    addOn.resources = RSInitModuleImageCache(OS::ModuleOf(reinterpret_cast<void*>(exports.getEntryPoints)));
    if (RS::Reader(addOn.resources, "MDID", kIdentifier).AtEnd())
        throw std::runtime_error("it has no add-on identifier");

    // The add-on needs the services before checkEnvironment, the first entry point called.
    exports.setServices(&table);
    addOn.type = entryPoints.checkEnvironment(&addOn.about);
    if (addOn.type == 0 || entryPoints.registerInterface() != NoError)
        throw std::runtime_error("it failed to register");
    // Set before initialize, so that Stop also frees an add-on whose initialisation failed. After
    // an earlier failure Stop leaves it alone.
    running = true;
    if (entryPoints.initialize(static_cast<HostState*>(this)) != NoError)
        throw std::runtime_error("it failed to initialise");
}

size_t Host::Stop()
{
    // The exchange lets the destructor call Stop again without freeing twice. The palette closes
    // first, while its callback can still use the add-on's data.
    if (std::exchange(running, false)) {
        SendToPalette(PaletteMessage::Close);
        entryPoints.freeData();
    }
    return HostControl::LiveBlocks() - blocksBefore;
}

void Host::Add(const std::string& id, const Element& element)
{
    Notify(ElementEvent::New, project.Add(id, element));
    AnnounceSelection();
}

void Host::Change(const std::string& id, const Element& element)
{
    Entry& entry = Get(id);
    // Taken before the change, since the handler receives the old record as the parent.
    const API_Element before = RecordOf(project, entry);
    project.Change(entry, element);
    Notify(ElementEvent::Change, entry, before);
    AnnounceSelection();
}

void Host::Copy(const std::string& source, const std::string& id, const Element& element)
{
    // An unknown source throws here, before anything is added.
    const API_Element sourceRecord = RecordOf(project, Get(source));
    Notify(ElementEvent::Copy, project.Add(id, element), sourceRecord);
    AnnounceSelection();
}

void Host::Delete(const std::string& id)
{
    Entry& entry = Get(id);
    // Openings go before their wall, each with its own notification. The loop ends because
    // DeleteEntry takes the front one off the list.
    while (!entry.openings.empty())
        DeleteEntry(*entry.openings.front());
    DeleteEntry(entry);
    AnnounceSelection();
}

void Host::DeleteEntry(Entry& entry)
{
    // Forget comes last, because Notify still reads the entry.
    Remove(entry);
    Notify(ElementEvent::Delete, entry);
    project.Forget(entry);
}

void Host::Select(const std::vector<std::string>& ids)
{
    selection.clear();
    for (const std::string& id : ids) {
        // Repeated ids keep their first place: a, b, a selects a, b.
        if (const API_Guid guid = Get(id).Guid(); std::ranges::find(selection, guid) == selection.end())
            selection.push_back(guid);
    }
    selectionChanged = true;
    AnnounceSelection();
}

void Host::Menu(Int32 item)
{
    for (const auto& [menuId, handler] : addOn.menuHandlers) {
        const API_MenuParams parameters{menuId, item};
        handler(&parameters);
    }
}

bool Host::Press(const std::string& tool, Answers userAnswers)
{
    const ScopedValue answering(answers, std::move(userAnswers));
    const DG::Palette* palette = Palette();
    DG::IconButton* button =
        palette != nullptr && palette->IsVisible() ? FindButton(*palette, GS::UniString(tool)) : nullptr;
    const bool clicked = button != nullptr && button->UserClick();
    AnnounceSelection();
    return clicked;
}

void Host::Notify(ElementEvent event, const Entry& entry, const std::optional<API_Element>& parentRecord)
{
    const API_NotifyElementType notification{event, RecordOf(project, entry).header};
    APIElementEventHandlerProc handler = entry.observed ? addOn.observer : nullptr;
    // New and copied elements go to the handler for their type, observed or not. A type without
    // one gets a null entry in the map and is skipped below.
    if (event == ElementEvent::New || event == ElementEvent::Copy)
        handler = addOn.newElementHandlers[notification.head.type];
    if (handler == nullptr)
        return;
    // Both values return to what they were when the handler ends, even by an exception, so
    // notifications can nest.
    const ScopedValue inNotification(editable, true);
    const ScopedValue withParent(parent, parentRecord);
    handler(&notification);
}

// The add-on hears of a selection that it changed itself only once it has returned.
void Host::AnnounceSelection()
{
    // The flag is cleared before the call, so a change made inside the handler waits for the next
    // announcement.
    if (std::exchange(selectionChanged, false) && addOn.selectionHandler != nullptr)
        addOn.selectionHandler(nullptr);
}

void Host::SendToPalette(PaletteMessage message, void* parameter) const
{
    if (addOn.palette)
        addOn.palette->callback(addOn.palette->referenceId, message, parameter);
}

DG::Palette* Host::Palette() const
{
    return addOn.palette ? DG::Palette::Find(addOn.palette->guid) : nullptr;
}

Entry& Host::Get(const std::string& id) const
{
    Entry* entry = project.Find(id);
    if (entry == nullptr)
        throw std::out_of_range("unknown id \"" + id + "\"");
    return *entry;
}

} // namespace StandIn
