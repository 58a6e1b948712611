#pragma once
// Fixture with the whole program's long-lived windows created, as at start-up.

#include "app/Globals.h"
#include "support/VelmoraTest.h"

class ProgramTest : public VelmoraTest {
protected:
    void SetUp() override { app::createWindows(); }
    void TearDown() override
    {
        app::destroyWindows();
        VelmoraTest::TearDown();
    }
};
