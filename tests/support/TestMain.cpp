// The main function of every test program: a private home folder (so settings,
// documents and port entries never touch the user's), then GoogleTest. Programs
// that test windows get a QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#ifndef MORVAN_TEST_WIDGETS
#define MORVAN_TEST_WIDGETS 0
#endif
#if MORVAN_TEST_WIDGETS
#include <QApplication>
#endif
#if MORVAN_TEST_GUARD_APP
#include "app/ExceptionGuard.h"
#endif

int main(int argc, char** argv)
{
    QTemporaryDir home;
    const QByteArray path = home.path().toLocal8Bit();
    setenv("HOME", path.constData(), 1);
    setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
    setenv("XDG_DOCUMENTS_DIR", (path + "/Documents").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (path + "/.run").constData(), 1);
    QDir().mkpath(home.path() + QStringLiteral("/.run"));
    QFile::setPermissions(home.path() + QStringLiteral("/.run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QCoreApplication> app;
#if MORVAN_TEST_GUARD_APP
    app = std::make_unique<MorvanApplication>(argc, argv);
#elif MORVAN_TEST_WIDGETS
    app = std::make_unique<QApplication>(argc, argv);
#else
    app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
