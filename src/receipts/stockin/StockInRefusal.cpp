/*
 * Maps a refusal's box kind to one prompt call, where any kind but Information gets no icon.
 */
#include "StockInRefusal.h"

#include "AppInfo.h"
#include "Prompt.h"

void showRefusal(Prompt &prompt, const StockInRefusal &refusal)
{
    if (refusal.box == StockInRefusal::Box::Information)
        prompt.message(refusal.text, AppInfo::fileName(), Prompt::Icon::Information);
    else
        prompt.message(refusal.text, QString(), Prompt::Icon::None);
}
