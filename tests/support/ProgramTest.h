/*
 * Fixture that builds an app::Shell and copies pointers to each of its long-lived windows into
 * named members, so a test reaches a window directly. start() makes the shell and fills the
 * pointers; stop() destroys the shell, so the pointers are only good between the two. restart()
 * runs stop() then start(), and TearDown stops the shell before the base fixture checks the fake
 * world's errors.
 */
#pragma once
// Fixture with the whole program's long-lived windows made by the shell, as
// at start-up; each window is at hand under its own name.

#include "app/Shell.h"
#include "app/TfrmAvvio.h"
#include "app/TfrmPassword.h"
#include "bookings/DateChooser.h"
#include "bookings/DaySheet.h"
#include "customers/TfrmFornitori.h"
#include "quotes/TfrmMenuPreventivi.h"
#include "quotes/TfrmPrescrizioni.h"
#include "staff/TfrmIstruttori.h"
#include "support/VelmoraTest.h"
#include "tables/TfrmTavoli.h"

#include <memory>

class ProgramTest : public VelmoraTest {
protected:
    void SetUp() override { start(); }
    void TearDown() override
    {
        // The shell ends first, so errors raised while its windows close reach the fake world
        // before the base TearDown checks them.
        stop();
        VelmoraTest::TearDown();
    }
    // Ends the windows and makes them anew, as closing and starting the program does.
    void restart()
    {
        // Without this, assigning the new shell in start() would build the new windows while the
        // old ones still live.
        stop();
        start();
    }

    std::unique_ptr<app::Shell> shell;
    TfrmPassword *frmPassword = nullptr;
    TfrmAvvio *frmAvvio = nullptr;
    TfrmCambiaPassword *frmCambiaPassword = nullptr;
    TfrmTavoli *frmTavoli = nullptr;
    TfrmPranzi *frmPranzi = nullptr;
    TfrmMenuPranzi *frmMenuPranzi = nullptr;
    TfrmMenuCene *frmMenuCene = nullptr;
    TfrmCene *frmCene = nullptr;
    TfrmIstruttori *frmIstruttori = nullptr;
    TfrmFornitori *frmFornitori = nullptr;
    TfrmMenuPreventivi *frmMenuPreventivi = nullptr;
    TfrmPrescrizioni *frmPrescrizioni = nullptr;

private:
    void start()
    {
        shell = std::make_unique<app::Shell>();
        // Each pointer is borrowed: the shell keeps owning its window.
        frmPassword = shell->frmPassword.get();
        frmAvvio = shell->frmAvvio.get();
        frmCambiaPassword = shell->frmCambiaPassword.get();
        frmTavoli = shell->frmTavoli.get();
        frmPranzi = shell->frmPranzi.get();
        frmMenuPranzi = shell->frmMenuPranzi.get();
        frmMenuCene = shell->frmMenuCene.get();
        frmCene = shell->frmCene.get();
        frmIstruttori = shell->frmIstruttori.get();
        frmFornitori = shell->frmFornitori.get();
        frmMenuPreventivi = shell->frmMenuPreventivi.get();
        frmPrescrizioni = shell->frmPrescrizioni.get();
    }
    void stop() { shell.reset(); }
};
