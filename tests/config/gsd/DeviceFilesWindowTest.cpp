// The board configuration dialog's "Create GSD" and "Create EDS": the sizes
// come from the controls as they stand, not from the record.
#include "config/boardcfg/Conf_KXR1.h"
#include "config/boardcfg/ConfigRecord.h"

#include "platform/settings/ProgramSettings.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

namespace {

// SetUp sets all three maker values so both buttons write files instead of refusing, and builds
// Conf_KXR, then Conf_COP given Conf_KXR. TearDown clears both global pointers, the records and
// the settings.
class CreateButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConfigRecords();
        ProgramSettings::SetValue(QStringLiteral("Device/ProfibusIdent"), QStringLiteral("0x0A1B"));
        ProgramSettings::SetValue(QStringLiteral("Device/DeviceNetVendorId"), QStringLiteral("1234"));
        ProgramSettings::SetValue(QStringLiteral("Device/VendorName"), QStringLiteral("Zuna Srl"));
        Conf_KXR = new TConf_KXR;
        Conf_COP = new TConf_COP(Conf_KXR);
    }
    void TearDown() override
    {
        delete Conf_KXR;
        Conf_KXR = nullptr;
        Conf_COP = nullptr;
        ResetConfigRecords();
        for (const char* key : {"Device/ProfibusIdent", "Device/DeviceNetVendorId", "Device/VendorName"})
            ProgramSettings::SetValue(QString::fromLatin1(key), QString());
    }
    // Looks up a child widget by object name; the result is null when no such child exists, hence
    // the assert on the buttons.
    template <class W> W* Find(const char* name) { return Conf_KXR->findChild<W*>(QLatin1String(name)); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ScriptedUi m_ui;
};

TEST_F(CreateButtons, WriteTheFilesOfTheControlsValues)
{
    // Enabled in the record before the dialog is shown; both create buttons are then expected to
    // be enabled.
    KxrConfigRecord.Set("PROFI_ENABLE", 1);
    KxrConfigRecord.Set("DNET_ENABLE", 1);
    Conf_KXR->show();
    // Set after show, so the controls differ from the record; the files must follow these values,
    // not the record's.
    Find<QSpinBox>("PROFI_IN_SIZE")->setValue(192);
    Find<QSpinBox>("PROFI_OUT_SIZE")->setValue(130);
    // Index 2 gives the 64-byte EDS: product code 3 and a name ending in 064b.
    Find<QComboBox>("DNET_IO_SIZE")->setCurrentIndex(2);

    const QString gsd = TestHome() + QStringLiteral("/dialog.gsd");
    const QString eds = TestHome() + QStringLiteral("/dialog.eds");
    m_ui.fileAnswers << gsd << eds;
    QPushButton* createGsd = Find<QPushButton>("PROFI_CREATE_GSD");
    QPushButton* createEds = Find<QPushButton>("DNET_CREATE_EDS");
    ASSERT_TRUE(createGsd && createEds);
    ASSERT_TRUE(createGsd->isEnabled());
    ASSERT_TRUE(createEds->isEnabled());
    createGsd->click();
    createEds->click();

    EXPECT_EQ(m_ui.Messages(), QStringList({"GSD file created succesfully!", "EDS file created succesfully!"}));
    // 192 in and 130 out give the same module line as the 192/130 case of the module table test.
    EXPECT_TRUE(Read(gsd).contains(
        "Module=\"I/O Byte\" 0x81,0xBF,0xBC,0x41,0xBF,0xBC,0x81,0xBF,0xBC,0x81,0xBF,0xBC,0x41,0xBF,0xBC,0x41,0x81,0xBC\r\n"));
    const QByteArray edsBytes = Read(eds);
    EXPECT_TRUE(edsBytes.contains("ProdCode    = 3;"));
    EXPECT_TRUE(edsBytes.contains("ProdName    = \"ZUNA KXR 064b\";"));
}

} // namespace
