#pragma once
// Every window of the program, created once as at start-up, for tests and
// picture writers that look at the windows themselves.
#include "app/Forms.h"
#include "platform/settings/Settings.h"
#include "ide/main/Main.h"
#include "platform/ScreenCentre.h"
#include "terminal/TerminalState.h"
#include "terminal/watch/WatchList.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QWidget>

// All windows, created once as at start-up; no desktop icon theme, so every
// toolbar picture is the program's own.
class Windows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QStringLiteral("no-theme"));
        s_ui = new ScriptedUi;
        ResetTerminalState();
        DefaultSettings();
        EXPECT_TRUE(SaveSettings());
        CreateForms();
    }
    static void TearDownTestSuite()
    {
        delete Form1; // owns every other window
        Form1 = nullptr;
        delete s_ui;
        s_ui = nullptr;
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
    }
    // Puts a window of that size at the centre of the work area and shows it.
    static void ShowCentred(QWidget* window, QSize size)
    {
        window->resize(size);
        CentreOnScreen(window);
        window->show();
    }
    static QRect ScreenRect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

    inline static ScriptedUi* s_ui = nullptr;
};
