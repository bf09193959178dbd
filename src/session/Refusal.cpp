#include "Refusal.h"

void showRefusal(Prompt &prompt, const Refusal &refusal)
{
    prompt.message(refusal.message, refusal.title, refusal.icon);
}
