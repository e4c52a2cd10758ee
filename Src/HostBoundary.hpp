// Keeps exceptions out of the host: whatever the host calls runs its work through Guarded.
#pragma once

#include "API/ErrorCodes.hpp"

#include <functional>
#include <type_traits>

// Writes the text of the exception being handled to the report window.
void ReportCaughtException() noexcept;

// Answers the work's error code (0 if it has none), or APIERR_GENERAL when it threw.
template <typename Work>
GSErrCode Guarded(const Work& work) noexcept
{
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            return NoError;
        } else {
            return work();
        }
    } catch (...) {
        ReportCaughtException();
        return APIERR_GENERAL;
    }
}

// Runs the body, guarded, as one undo step that the host always keeps. Answers the host's result.
GSErrCode RunUndoable(const std::function<GSErrCode()>& body);

// Runs an action on every way out of a scope.
template <typename Action>
class AtScopeExit {
public:
    explicit AtScopeExit(Action onExit) : action(onExit) {}
    AtScopeExit(const AtScopeExit&) = delete;
    AtScopeExit& operator=(const AtScopeExit&) = delete;
    ~AtScopeExit() { Guarded(action); }

private:
    Action action;
};
