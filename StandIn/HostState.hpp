// Everything that the host's services read and write.
#pragma once

#include "API/ServiceTable.hpp"
#include "Libraries.hpp"
#include "Project.hpp"
#include "RS/Resources.hpp"

#include <deque>
#include <map>
#include <utility>

namespace StandIn {

// What the user will answer during one step.
struct Answers {
    // For the point inputs, in order; running out of them cancels.
    std::deque<Point> clicks{};
    // For the settings dialog's first opening. It is cancelled if it opens again.
    bool confirmSettings = true;
    // For the folder dialog; nothing cancels.
    std::optional<std::string> folder{};
};

struct Report {
    std::string text;
    bool alert;

    bool operator==(const Report&) const = default;
};

struct PaletteWindow {
    Int32 referenceId;
    APIPaletteControlCallBackProc callback;
    UInt32 flags;
    API_Guid guid;
};

// What the add-on has told the host about itself.
struct Registrations {
    API_EnvirParams about;
    Int32 type = 0;
    GSResModule resources = kNoResModule;
    std::vector<API_MenuRegistration> menus;
    std::map<short, APIMenuCommandProc> menuHandlers;
    APIElementEventHandlerProc observer = nullptr;
    std::map<ElementType, APIElementEventHandlerProc> newElementHandlers;
    APISelectionChangeHandlerProc selectionHandler = nullptr;
    std::optional<PaletteWindow> palette;
};

struct HostState {
    explicit HostState(Stories stories) : project(std::move(stories)) {}

    // Takes the element out of the project and the selection; Project::Forget follows.
    void Remove(Entry& entry);

    Project project;
    Libraries libraries;
    Registrations addOn;
    Object objectDefaults;
    std::vector<API_Guid> selection;
    bool selectionChanged = false;
    bool suspendGroups = false;
    Answers answers;

    std::vector<Report> reports;
    std::vector<std::string> opened;
    std::vector<std::string> undo;
    API_Box view{};
    API_RubberLineType rubberLine{};

    // Inside an undoable command or a notification, where elements may be edited.
    bool editable = false;
    std::optional<API_Element> parent;
    std::optional<API_Guid> openParameters;
    std::shared_ptr<const Body> currentBody;

    // The calls of this step, without those that only release something.
    size_t calls = 0;
    // Sees each counted call first, by the service's name or its selector. Any answer but 0 fails the call.
    std::function<GSErrCode(std::string_view service)> watcher;
};

// The services of the one state that is being served; null ends that.
ServiceTable ServeFrom(HostState* state);

// Sets a variable until the end of the scope.
template <typename Value>
class ScopedValue {
public:
    ScopedValue(Value& target, std::type_identity_t<Value> value)
        : variable(target), before(std::exchange(target, std::move(value)))
    {
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    ~ScopedValue() { variable = std::move(before); }

private:
    Value& variable;
    Value before;
};

} // namespace StandIn
