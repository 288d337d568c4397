#pragma once
// Every window as at start-up, made again for each test; the serial port
// cannot be opened, so no command reaches a board.
#include "app/Forms.h"
#include "platform/settings/ProgramSettings.h"
#include "platform/settings/Settings.h"
#include "compiler/SymbolTables.h"
#include "config/gateway/GatewayObjects.h"
#include "ide/main/Main.h"
#include "link/Serial.h"
#include "platform/Clock.h"
#include "terminal/TerminalState.h"
#include "terminal/window/Term.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <memory>

class OfflineWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminalState();
        DefaultSettings();
        Settings.ComPort = 256;
        EXPECT_TRUE(SaveSettings());
        SetClock(&m_clock);
        m_serial = std::make_unique<TSerial>();
        SerialPort = m_serial.get();
        CreateForms();
        Form1->show();
    }
    void TearDown() override
    {
        delete Form1; // owns every other window
        Form1 = nullptr;
        SerialPort = nullptr;
        SetClock(nullptr);
    }

    // What the file commands need before they ask: a compiled program for the
    // watch list, a name in it, an object of the gateway, the maker's values
    // for the device files.
    static void GiveTheFileCommandsWhatTheyNeed()
    {
        CompiledLastCode = 0;
        Terminal->BufList->addItem(QStringLiteral("COUNTER"));
        GatewayObjects.Append(MakeGatewayObject(1, 0x6041, 0, 2, 0));
        ProgramSettings::SetValue(QStringLiteral("Device/ProfibusIdent"), QStringLiteral("0x0A1B"));
        ProgramSettings::SetValue(QStringLiteral("Device/DeviceNetVendorId"), QStringLiteral("1234"));
        ProgramSettings::SetValue(QStringLiteral("Device/VendorName"), QStringLiteral("Zuna Srl"));
    }
    static void TakeBackWhatTheFileCommandsNeeded()
    {
        CompiledLastCode = -1;
        Terminal->BufList->clear();
        ResetGatewayObjects();
        for (const char* key : {"Device/ProfibusIdent", "Device/DeviceNetVendorId", "Device/VendorName"})
            ProgramSettings::SetValue(QString::fromLatin1(key), QString());
    }

    ScriptedUi m_ui;
    FakeClock m_clock{10};
    std::unique_ptr<TSerial> m_serial;
};
