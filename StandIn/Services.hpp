// How the stand-in's services get into the table. A service is a function that takes the state in place of the token.
#pragma once

#include "HostState.hpp"

namespace StandIn {

extern HostState* served;

// Counts the call and asks the watcher. Anything but 0 is the call's result.
GSErrCode AdmitCall(std::string_view name);
GSErrCode AdmitCall(Selector selector);

template <const auto& slot, auto service, typename... Arguments>
GSErrCode Serve(Arguments... arguments)
{
    GSErrCode admitted = NoError;
    if constexpr ((std::is_same_v<Arguments, Selector> || ...))
        admitted = AdmitCall(std::get<Selector>(std::tuple(arguments...)));
    else if (slot.index != Service::DisposeMemo.index && slot.index != Service::DisposeParameters.index)
        admitted = AdmitCall(slot.name);
    try {
        return admitted != NoError ? admitted : service(*served, arguments...);
    } catch (const std::bad_alloc&) {
        return APIERR_MEMFULL;
    }
}

template <const auto& slot, auto service>
void Offer(ServiceTable& table)
{
    slot.Put(table, [](API_Token token, auto... arguments) -> GSErrCode {
        return token != nullptr && token == served ? Serve<slot, service>(arguments...) : APIERR_NOTINIT;
    });
}

template <const auto& slot, auto service>
void OfferWithoutToken(ServiceTable& table)
{
    slot.Put(table, [](auto... arguments) -> GSErrCode {
        return served != nullptr ? Serve<slot, service>(arguments...) : APIERR_NOTINIT;
    });
}

void OfferElementServices(ServiceTable& table);

} // namespace StandIn
