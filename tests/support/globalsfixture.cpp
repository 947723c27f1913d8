// The per-test reset of the program-wide state.
#include "globalsfixture.h"

#include "globals.h"

void GlobalsFixture::init()
{
    globals::resetAll();
    initTest();
}

void GlobalsFixture::cleanup()
{
    cleanupTest();
}
