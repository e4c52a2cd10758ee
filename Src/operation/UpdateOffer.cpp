/*
 * Asks the update checker whether a version newer than the running one is known and, if so, puts
 * the choice to the user in an alert. Only the update button leads on to OpenURL, which passes web
 * addresses to the shell and reports the rest.
 */
#include "operation/UpdateOffer.hpp"

#include "AddOn/AddOnInterface.hpp"
#include "DG/Dialogs.hpp"
#include "Messages.hpp"
#include "Product.hpp"
#include "UpdateChecker.hpp"

namespace {

constexpr short kWarningAlert = -2;
constexpr short kUpdateButton = 1;

// The shell would just as well start a program, and the address comes from outside.
void OpenURL(const GS::UniString& address)
{
    if (address.Units().starts_with(u"https://") || address.Units().starts_with(u"http://"))
        OS::ShellOpen(ACAPI_GetMainWindow(), address);
    else
        ReportMessage(Message::UpdateAddressRefused);
}

} // namespace

void CheckForUpdate()
{
    UpdateChecker& checker = UpdateChecker::Instance();
    checker.Configure(Product::kUpdateAddress, Product::kMajor, Product::kMinor, Product::kPatch);
    const UpdateCheckResult result = checker.Check();
    if (!result.updateAvailable)
        return;

    const short answer = DGAlert(kWarningAlert, MessageText(Message::UpdateTitle), MessageText(Message::UpdateOffer),
                                 {}, MessageText(Message::UpdateButton), MessageText(Message::CancelButton), {});
    if (answer == kUpdateButton)
        OpenURL(GS::UniString(result.updateLocation));
}
