#pragma once
// Base fixture: every test gets its own fake world and program folder, and
// fails when an unexpected error reached the world's report.

#include "support/FakeWorld.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

class VelmoraTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!expectErrors) {
            EXPECT_TRUE(fake.errors.empty()) << "unexpected error: " << fake.errors.front().toStdString();
        }
    }
    QString path(const QString &name) const { return fake.folder + name; }
    QByteArray readFile(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    FakeWorld fake;
    bool expectErrors = false;
};
