#include "HostBoundary.hpp"

#include "AddOn/AddOnInterface.hpp"

#include <exception>

namespace {

const char* CaughtText() noexcept
{
    try {
        throw;
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown exception";
    }
}

} // namespace

void ReportCaughtException() noexcept
{
    try {
        ACAPI_WriteReport(GS::UniString(CaughtText()), /*withAlert=*/false);
    } catch (...) {
        // With no memory left even for the text there is nobody to tell.
    }
}

GSErrCode RunUndoable(const std::function<GSErrCode()>& body)
{
    return ACAPI_CallUndoableCommand(GS::UniString("Tiling API Function"), [&] {
        Guarded(body);
        return NoError;
    });
}
