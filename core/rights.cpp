// Rights routine: every right is granted while testers and log-on are not in place.
#include "rights.h"

#include <QtGlobal>

bool CheckRight(int rightNumber)
{
    Q_UNUSED(rightNumber);
    return true;
}
