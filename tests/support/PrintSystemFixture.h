#pragma once
// Test suites that print through a print system of their own: the private
// scheduler (PrivateCups) is started once for the suite and stopped after it,
// and each test finds the queue "Prova" as new. A test is skipped, with the
// reason, where the scheduler cannot run.
//
// RelayedPrintSystem puts the relay of the tests (PrintServerProxy) between
// the program and the scheduler, so that the print server may fall silent,
// slow down or lose an answer when the test says so; the print system's
// limits are the program's own again after each test.
//
// A suite's own SetUp calls its base's first and stops where it skipped.

#include "report/PrintSystem.h"

#include "support/PrintServerProxy.h"
#include "support/PrivateCups.h"
#include "support/VelmoraTest.h"

#include <gtest/gtest.h>
#include <memory>

template <class Base = VelmoraTest>
class PrivatePrintSystem : public Base {
protected:
    static void SetUpTestSuite() { cups = std::make_unique<PrivateCups>(); }
    static void TearDownTestSuite() { cups.reset(); }
    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        if (!cups->running())
            GTEST_SKIP() << "no private print system: " << cups->why().toStdString();
        ASSERT_TRUE(cups->resetQueue());
    }
    // Whether the test goes on after its base's SetUp.
    bool ready() const { return !this->IsSkipped() && !this->HasFatalFailure(); }

    static inline std::unique_ptr<PrivateCups> cups;
};

class RelayedPrintSystem : public PrivatePrintSystem<> {
protected:
    void SetUp() override
    {
        PrivatePrintSystem::SetUp();
        if (!ready())
            return;
        ASSERT_TRUE(proxy.listening());
        PrivateCups::useServer(proxy.serverName());
    }
    void TearDown() override
    {
        report::setPrintLimits({});
        if (cups)
            PrivateCups::useServer(cups->socket().toLocal8Bit());
        PrivatePrintSystem::TearDown();
    }

    PrintServerProxy proxy{cups ? cups->socket() : QString()};
};
