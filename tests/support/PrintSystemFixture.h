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
// Each test has a home folder of its own, without saved printer settings,
// and no LPDEST or PRINTER: what the user running the tests saved does not
// change what the tests see.
//
// A suite's own SetUp calls its base's first and stops where it skipped.

#include "report/PrintSystem.h"

#include "support/PrintServerProxy.h"
#include "support/PrivateCups.h"
#include "support/VelmoraTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The environment variables that name printer settings, as new for a test,
// and as they were after it.
class OwnPrintSettings {
public:
    OwnPrintSettings()
    {
        for (const char *name : {"HOME", "LPDEST", "PRINTER", "CUPS_SERVERROOT"}) {
            m_before.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            qunsetenv(name);
        }
        qputenv("HOME", m_home.path().toLocal8Bit());
    }
    ~OwnPrintSettings()
    {
        for (const auto &[name, value] : m_before) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }
    OwnPrintSettings(const OwnPrintSettings &) = delete;
    OwnPrintSettings &operator=(const OwnPrintSettings &) = delete;

private:
    QTemporaryDir m_home;
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_before;
};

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
        settings.emplace();
        ASSERT_TRUE(cups->resetQueue());
    }
    void TearDown() override
    {
        settings.reset();
        Base::TearDown();
    }
    // Whether the test goes on after its base's SetUp.
    bool ready() const { return !this->IsSkipped() && !this->HasFatalFailure(); }

    static inline std::unique_ptr<PrivateCups> cups;
    std::optional<OwnPrintSettings> settings;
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
