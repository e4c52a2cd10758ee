// The services around the project: registration, commands, reports, libraries and user input.

#include "Services.hpp"

#include "Records.hpp"

#include <bit>

namespace StandIn {

// The one state that the services work on, set by ServeFrom. While it is null, calls through the
// table answer APIERR_NOTINIT, and a token is accepted only when it equals this pointer.
HostState* served = nullptr;

namespace {

constexpr Int32 kBuiltInFolder = 128;

// A menu whose STRS resource has nothing to read is refused, and then nothing is recorded.
GSErrCode RegisterMenu(HostState& host, const API_MenuRegistration* menu)
{
    if (RS::Reader(host.addOn.resources, "STRS", menu->menuId).AtEnd())
        return APIERR_BADPARS;
    host.addOn.menus.push_back(*menu);
    return NoError;
}

// Walks the FLDR resource as pairs of a part's name and the number of its FILE resource. An empty
// folder gives APIERR_NOLIB. The first part that AddPart turns down ends the walk, and the parts
// added before it are not taken back here.
GSErrCode RegisterBuiltInLibrary(HostState& host)
{
    RS::Reader folder(host.addOn.resources, "FLDR", kBuiltInFolder);
    bool loaded = !folder.AtEnd();
    while (loaded && !folder.AtEnd()) {
        // The name has to be read before the number, since both come from the same reader in that
        // order.
        const IO::Location name(folder.WideText());
        RS::Reader file(host.addOn.resources, "FILE", static_cast<Int32>(folder.Word()));
        loaded = host.libraries.AddPart(file.Bytes(), name);
    }
    return loaded ? NoError : APIERR_NOLIB;
}

// For what needs no answer here: the stand-in never unloads an add-on early, and has no project events.
GSErrCode Accept(HostState& /*host*/, auto... /*arguments*/)
{
    return NoError;
}

GSErrCode InstallMenuHandler(HostState& host, short menuId, APIMenuCommandProc handler)
{
    host.addOn.menuHandlers[menuId] = handler;
    return NoError;
}

GSErrCode InstallElementObserver(HostState& host, APIElementEventHandlerProc handler)
{
    host.addOn.observer = handler;
    return NoError;
}

GSErrCode CatchNewElement(HostState& host, const API_ToolBoxItem* tool, APIElementEventHandlerProc handler)
{
    host.addOn.newElementHandlers[tool->type] = handler;
    return NoError;
}

GSErrCode CatchSelectionChange(HostState& host, APISelectionChangeHandlerProc handler)
{
    host.addOn.selectionHandler = handler;
    return NoError;
}

GSErrCode RegisterWindow(HostState& host, Int32 referenceId, APIPaletteControlCallBackProc callback, UInt32 flags,
                         const API_Guid* guid)
{
    // There is one slot for a palette, so a second registration replaces the first.
    host.addOn.palette = PaletteWindow{referenceId, callback, flags, *guid};
    return NoError;
}

GSErrCode UnregisterWindow(HostState& host, Int32 referenceId)
{
    if (!host.addOn.palette || host.addOn.palette->referenceId != referenceId)
        return APIERR_BADID;
    host.addOn.palette.reset();
    return NoError;
}

GSErrCode CallUndoableCommand(HostState& host, const GS::UniString* name, const Service::Command* command)
{
    if (host.editable)
        return APIERR_NESTING;
    // The name is recorded before the command runs, so it stays in the list even when the command
    // returns an error. A nested call has been turned away by then and leaves no entry.
    host.undo.push_back(name->ToUtf8());
    const ScopedValue editable(host.editable, true);
    return (*command)();
}

GSErrCode WriteReport(HostState& host, const GS::UniString* text, bool withAlert)
{
    host.reports.push_back({text->ToUtf8(), withAlert});
    return NoError;
}

// Both outputs are set before the result is chosen, so an empty selection gives a count of 0 and
// an empty list together with APIERR_NOSEL. The three options have no effect.
GSErrCode GetSelection(HostState& host, API_SelectionInfo* info, GS::Array<API_Neig>* neigs, bool /*onlyEditable*/,
                       bool /*ignorePartial*/, Int32 /*option*/)
{
    *info = {static_cast<Int32>(host.selection.size()), Handout().Copy(std::vector<API_Coord>())};
    neigs->clear();
    for (const API_Guid& guid : host.selection)
        neigs->push_back({guid});
    return neigs->empty() ? APIERR_NOSEL : NoError;
}

GSErrCode DeselectAll(HostState& host)
{
    // Must come before the clearing, which would hide whether anything was selected. The flag is
    // only ever raised here, so deselecting nothing keeps an earlier change on record.
    host.selectionChanged = host.selectionChanged || !host.selection.empty();
    host.selection.clear();
    return NoError;
}

GSErrCode ElementTool(HostState& host, Selector selector, const Service::Guids* /*elements*/, void* /*parameter*/)
{
    if (selector != Selector::ToggleSuspendGroups)
        return APIERR_BADID;
    host.suspendGroups = !host.suspendGroups;
    return NoError;
}

// Finds a part by its unique id alone and never creates one. On success the caller gets a newly
// allocated location, to which nothing here keeps a pointer.
GSErrCode SearchLibPart(HostState& host, API_LibPart* part, bool /*createIfMissing*/, bool /*onlyPlaceable*/)
{
    const std::vector<LibraryPart>& parts = host.libraries.parts;
    const auto found = std::ranges::find(parts, FieldText(part->uniqueId), &LibraryPart::uniqueId);
    if (found == parts.end())
        return APIERR_BADNAME;
    part->location = new IO::Location(found->location);
    // Part numbers start at 1: the third part is 2 places from the beginning and gets index 3.
    part->index = static_cast<Int32>(found - parts.begin() + 1);
    return NoError;
}

GSErrCode GetLibPartParams(HostState& host, Int32 index, double* sizeA, double* sizeB, Int32* count,
                           API_AddParType*** list)
{
    const LibraryPart* part = host.libraries.Part(index);
    if (part == nullptr)
        return APIERR_BADINDEX;
    *list = Handout().ParameterList(part->parameters);
    *count = static_cast<Int32>(part->parameters.size());
    *sizeA = *sizeB = 1;
    return NoError;
}

// Returns one entry for each part marked as global. They are gathered in a vector first because
// the block needs its final size when it is allocated. No count is written; ChangeLibraryGlobals
// likewise gets its items from the pointer alone.
GSErrCode GetLibraryGlobals(const HostState& host, API_LibraryGlobals& globals)
{
    Handout handout;
    std::vector<API_LibraryGlobal> entries;
    for (const LibraryPart& part : host.libraries.parts) {
        if (part.global)
            entries.push_back({API_Guid::FromText(part.uniqueId), handout.ParameterList(part.parameters)});
    }
    globals.entries = static_cast<API_LibraryGlobal*>(BMAllocatePtr(entries.size() * sizeof(API_LibraryGlobal)));
    // Serve catches this and answers APIERR_MEMFULL.
    if (globals.entries == nullptr)
        throw std::bad_alloc();
    std::ranges::copy(entries, globals.entries);
    return NoError;
}

// Replaces the whole parameter list of each global part whose guid an entry names. An entry that
// matches no global part is passed over, and the result is still NoError.
GSErrCode ChangeLibraryGlobals(HostState& host, const API_LibraryGlobals& globals)
{
    for (const API_LibraryGlobal& entry : GS::PointerItems(globals.entries)) {
        for (LibraryPart& part : host.libraries.parts) {
            if (part.global && API_Guid::FromText(part.uniqueId) == entry.guid)
                part.parameters = ReadParameters(entry.params);
        }
    }
    return NoError;
}

// The list's size before each addition gives the story's offset from the first one. With first =
// -1 and three levels, the stories are numbered -1, 0 and 1.
GSErrCode GetStories(const Stories& stories, API_StoryInfo& info)
{
    std::vector<API_Story> list;
    for (const double level : stories.levels)
        list.push_back({static_cast<short>(stories.first + std::ssize(list)), level});
    info = {stories.first, Handout().Copy(list)};
    return NoError;
}

// The selector decides what `first` points to, so the caller must pass the type that the matching
// case casts to. Nothing checks this at run time.
GSErrCode Environment(HostState& host, Selector selector, void* first, void* /*second*/, void* /*third*/)
{
    switch (selector) {
    case Selector::AddLibrary:
        return host.libraries.AddFolder(*static_cast<IO::Location*>(first)) ? NoError : APIERR_NOLIB;
    case Selector::GetLibraryGlobals:
        return GetLibraryGlobals(host, *static_cast<API_LibraryGlobals*>(first));
    case Selector::ChangeLibraryGlobals:
        return ChangeLibraryGlobals(host, *static_cast<API_LibraryGlobals*>(first));
    case Selector::GetStories:
        return GetStories(host.project.stories, *static_cast<API_StoryInfo*>(first));
    case Selector::IsSuspendGroupOn:
        *static_cast<bool*>(first) = host.suspendGroups;
        return NoError;
    case Selector::GetMainWindow:
        *static_cast<OS::WindowHandle*>(first) = nullptr;
        return NoError;
    default:
        return APIERR_BADID;
    }
}

// Null stands for both an unknown guid and an element that is not an object, so callers need just
// one test.
const Object* FindObject(const HostState& host, const API_Guid& guid)
{
    const Entry* entry = host.project.Find(guid);
    return entry != nullptr ? entry->As<Object>() : nullptr;
}

// Starts the sequence OpenParameters, GetParameters, CloseParameters. Only the guid is kept, and
// one object can be open at a time: a second opening fails until the first is closed, even for the
// same object.
GSErrCode OpenParameters(HostState& host, const API_ParamOwnerType& owner)
{
    if (host.openParameters)
        return APIERR_NESTING;
    if (owner.type != ElementType::Object || FindObject(host, owner.guid) == nullptr)
        return APIERR_BADID;
    host.openParameters = owner.guid;
    return NoError;
}

GSErrCode GetParameters(const HostState& host, API_GetParamsType& actual)
{
    // The object is looked up again on every call, so one that can no longer be found gives
    // APIERR_NOTINIT instead of leaving a stale pointer.
    const Object* object = FindObject(host, host.openParameters.value_or(API_Guid{}));
    if (object == nullptr)
        return APIERR_NOTINIT;
    actual = {object->record.sizeA, object->record.sizeB, Handout().ParameterList(object->parameters)};
    return NoError;
}

GSErrCode GetElemTypeName(ElementType type, GS::UniString& name)
{
    static const std::map<ElementType, const char*> names = {
        {ElementType::None, "Nothing"},  {ElementType::Wall, "Wall"}, {ElementType::Column, "Column"},
        {ElementType::Object, "Object"}, {ElementType::Slab, "Slab"}, {ElementType::Roof, "Roof"},
        {ElementType::Owned, "Opening"}};
    if (!names.contains(type))
        return APIERR_BADID;
    name = GS::UniString(names.at(type));
    return NoError;
}

GSErrCode Goodies(HostState& host, Selector selector, void* first, void* second, void* /*third*/, void* /*fourth*/)
{
    switch (selector) {
    case Selector::OpenParameters:
        return OpenParameters(host, *static_cast<API_ParamOwnerType*>(first));
    case Selector::GetParameters:
        return GetParameters(host, *static_cast<API_GetParamsType*>(first));
    case Selector::CloseParameters:
        // The exchange closes and reports in one step: what was open before decides the result, so
        // a second close in a row gives APIERR_NOTINIT.
        return std::exchange(host.openParameters, std::nullopt) ? NoError : APIERR_NOTINIT;
    case Selector::RunParamScript:
        // No script runs; the call succeeds when the element is an object of the project.
        return FindObject(host, static_cast<API_Elem_Head*>(first)->guid) != nullptr ? NoError : APIERR_BADID;
    case Selector::GetElemTypeName:
        // Here `first` is not an address: the pointer's own value carries the type's number.
        return GetElemTypeName(static_cast<ElementType>(std::bit_cast<std::intptr_t>(first)),
                               *static_cast<GS::UniString*>(second));
    case Selector::NeigToElemType:
        if (const Entry* entry = host.project.Find(static_cast<API_Neig*>(first)->guid)) {
            *static_cast<ElementType*>(second) = TypeOf(entry->element);
            return NoError;
        }
        return APIERR_BADID;
    default:
        return APIERR_BADID;
    }
}

// Uses up one prepared click per call, and answers as if the user had cancelled when none is left.
GSErrCode GetPoint(HostState& host, API_GetPointType& input, RubberLineInfoProc rubberLine)
{
    if (host.answers.clicks.empty())
        return APIERR_CANCEL;
    // The position is copied out because the next line removes the click. The callback then sees
    // the same point that is returned as picked, with a height of 0.
    const API_RubberLineInfo info{{host.answers.clicks.front().x, host.answers.clicks.front().y, 0}};
    host.answers.clicks.pop_front();
    if (rubberLine != nullptr)
        rubberLine(&info);
    input.picked = info.cursor;
    return NoError;
}

GSErrCode Interface(HostState& host, Selector selector, void* first, void* second, void* /*third*/, void* /*fourth*/,
                    void* /*fifth*/)
{
    switch (selector) {
    case Selector::GetPoint:
        return GetPoint(host, *static_cast<API_GetPointType*>(first), reinterpret_cast<RubberLineInfoProc>(second));
    case Selector::DrawRubberLine:
        host.rubberLine = *static_cast<API_RubberLineType*>(first);
        return NoError;
    case Selector::ToolSettings:
        // A confirmation serves for one call: it is taken back as it is read, so the next call is
        // cancelled unless it is set again.
        return std::exchange(host.answers.confirmSettings, false) ? NoError : APIERR_CANCEL;
    default:
        return APIERR_BADID;
    }
}

GSErrCode Automate(HostState& host, Selector selector, void* first, void* /*second*/, void* /*third*/)
{
    if (selector != Selector::Zoom)
        return APIERR_BADID;
    host.view = *static_cast<API_Box*>(first);
    return NoError;
}

} // namespace

// Drops the entry from the selection first, because its guid is still needed for that, and then
// from the project.
void HostState::Remove(Entry& entry)
{
    // The erasing has to stand on the left of the `||`. On the right it would be skipped whenever
    // selectionChanged was already true, and the removed element would stay selected.
    selectionChanged = std::erase(selection, entry.Guid()) > 0 || selectionChanged;
    project.Remove(entry);
}

// Counts before it asks, so a call that the watcher makes fail has its number too. `served` must
// not be null, which the functions in the table check before they get here.
GSErrCode AdmitCall(std::string_view name)
{
    ++served->calls;
    return served->watcher ? served->watcher(name) : NoError;
}

// Closing parameters is neither counted nor made to fail, just as Serve leaves out the two dispose
// services.
GSErrCode AdmitCall(Selector selector)
{
    if (selector == Selector::CloseParameters)
        return NoError;
    // The selector's four bytes serve as its name. On a little-endian machine 0x41424344 lies in
    // memory as "DCBA", and reversing it gives "ABCD". The text lives in a local array, so the
    // watcher must not keep the view.
    auto letters = std::bit_cast<std::array<char, 4>>(selector);
    std::ranges::reverse(letters);
    return AdmitCall({letters.data(), letters.size()});
}

// Makes `state` the served one and returns the table for it. The state has to outlive the use of
// the table, and a later call redirects tables handed out earlier, since they all go through
// `served`.
ServiceTable ServeFrom(HostState* state)
{
    served = state;
    ServiceTable table{};
    // These two are called without a token, so they can check only that some state is being
    // served.
    OfferWithoutToken<Service::RegisterMenu, RegisterMenu>(table);
    OfferWithoutToken<Service::RegisterBuiltInLibrary, RegisterBuiltInLibrary>(table);
    // Accept is a template, so its argument types are spelled out to pick the one function that
    // fits the slot.
    Offer<Service::KeepInMemory, Accept<bool>>(table);
    Offer<Service::CatchProjectEvent, Accept<UInt32, APIProjectEventHandlerProc>>(table);
    Offer<Service::InstallMenuHandler, InstallMenuHandler>(table);
    Offer<Service::InstallElementObserver, InstallElementObserver>(table);
    Offer<Service::CatchNewElement, CatchNewElement>(table);
    Offer<Service::CatchSelectionChange, CatchSelectionChange>(table);
    Offer<Service::RegisterModelessWindow, RegisterWindow>(table);
    Offer<Service::UnregisterModelessWindow, UnregisterWindow>(table);
    Offer<Service::CallUndoableCommand, CallUndoableCommand>(table);
    Offer<Service::WriteReport, WriteReport>(table);
    Offer<Service::GetSelection, GetSelection>(table);
    Offer<Service::DeselectAll, DeselectAll>(table);
    Offer<Service::ElementTool, ElementTool>(table);
    Offer<Service::SearchLibPart, SearchLibPart>(table);
    Offer<Service::GetLibPartParams, GetLibPartParams>(table);
    Offer<Service::Environment, Environment>(table);
    Offer<Service::Goodies, Goodies>(table);
    Offer<Service::Interface, Interface>(table);
    Offer<Service::Automate, Automate>(table);
    OfferElementServices(table);
    return table;
}

} // namespace StandIn
