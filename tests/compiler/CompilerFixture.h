/*
 * Gives each compiler test the same starting point and restores it afterwards. SetUp selects the
 * default board, clears the symbol tables, the object image and the compile context, fixes the
 * clock and installs the real passes. The program source is a lambda that reads the fixture's
 * source member when a compile asks for it, so a test can fill source after SetUp. TearDown undoes
 * these settings and returns the current folder to the application folder, so a test that changes
 * folder or hooks does not affect the next one.
 */
#pragma once
// A clean compiler for each test: board tables loaded, cleared tables and
// image, no progress window, a fixed clock, a program source the test fills
// and a private folder for the output files.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileProgram.h"
#include "compiler/CompileStamp.h"
#include "compiler/ObjectImage.h"
#include "compiler/SymbolTables.h"
#include "platform/Pump.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

inline CompileStamp FixedStamp() { return {5, 3, 2024, 14, 7, 9}; }

class CompilerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBoard(kBoardKxr);
        ResetSymbolTables();
        ResetObjectImage();
        ResetCompileContext();
        SetCompileClock(FixedStamp);
        SetProgramSource([this] { return source; });
        SetCompilerPasses(RealCompilerPasses());
        SetCompileProgressView(nullptr);
        SetProcessMessagesHook(nullptr);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        SetProcessMessagesHook(nullptr);
        SetCompileProgressView(nullptr);
        SetCompilerPasses(RealCompilerPasses());
        SetProgramSource(nullptr);
        SetCompileClock(nullptr);
        ResetCompileContext();
        ResetObjectImage();
        ResetSymbolTables();
    }

    // Settings.TargetBoard is written first because the load is given that same value, and tests
    // can switch board midway.
    static void UseBoard(uint32_t board)
    {
        Settings.TargetBoard = board;
        LoadBoardTables(Settings.TargetBoard);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    static QByteArray Bytes(const QString& path)
    {
        QByteArray bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }

    SourceLines source;
    QTemporaryDir dir;
};
