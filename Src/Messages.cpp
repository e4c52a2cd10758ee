/*
 * Looks texts up in the add-on's own string resources by list number and position, and writes
 * those of the message list to the report, with or without an alert.
 */
#include "Messages.hpp"

#include "AddOn/AddOnInterface.hpp"

GS::UniString ReadText(short list, Int32 position)
{
    GS::UniString text;
    RSGetIndString_ParamAdapter(&text, list, position, ACAPI_GetOwnResModule());
    return text;
}

GS::UniString MessageText(Message message)
{
    GS::uchar_t text[256]{};
    ACAPI_Resource_GetLocUStr(text, StringList::Messages, static_cast<Int32>(message), ACAPI_GetOwnResModule());
    return GS::UniString(FieldText(text));
}

void ShowMessage(Message message)
{
    ACAPI_WriteReport(MessageText(message), /*withAlert=*/true);
}

void ReportMessage(Message message)
{
    ACAPI_WriteReport(MessageText(message), /*withAlert=*/false);
}
