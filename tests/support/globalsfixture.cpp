// The per-test reset of the program-wide state.
#include "globalsfixture.h"

#include "globals.h"
#include "toldfaults.h"

void GlobalsFixture::init()
{
    globals::resetAll();
    toldfaults::reset();
    initTest();
}

void GlobalsFixture::cleanup()
{
    cleanupTest();
}
