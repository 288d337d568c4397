// The register traffic of Read Settings, Write Settings and Write Work Param
// and the .ccfg files the carousel window saves, written to the folder that
// MORVAN_TRAFFIC_DIR names (skipped otherwise), so that two builds of the
// program can be compared on the same inputs against the simulated board.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamMotorTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/params/CamRegisterMap.h"
#include "carousel/password/FormPWD1.h"
#include "carousel/password/PasswordWord.h"
#include "platform/TextFile.h"
#include "sim/MemoryWindow.h"
#include "tests/carousel/CamWindowFixture.h"
#include "tests/carousel/password/AnswerPrompt.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

#include <random>

namespace {

// Each test opens the window over TCP, then alternates window actions with Dump calls, so each
// .log file holds only the traffic and messages of the steps between two dumps.
class CamTraffic : public CamWindowBase {
protected:
    void SetUp() override
    {
        m_dir = qEnvironmentVariable("MORVAN_TRAFFIC_DIR");
        if (m_dir.isEmpty())
            GTEST_SKIP() << "MORVAN_TRAFFIC_DIR not set";
        OpenWindow(Link::Tcp, true);
        // Clearing after OpenWindow keeps the window's own opening traffic out of 01-read.log.
        m_board.ClearLog();
    }
    // The requests since the last dump (the password word's memory window left out) and the messages shown.
    void Dump(const QString& name)
    {
        QStringList lines;
        for (const SimRequest& r : m_board.Log()) {
            // Only the first register of a request is checked, both bounds inclusive: a request
            // that starts inside the window is dropped, but one starting below kFirst and running
            // into it is kept.
            if (r.first >= SimMemoryWindow::kFirst && r.first <= SimMemoryWindow::kLast)
                continue;
            // One line per request: function in decimal, first register as four zero-padded
            // lowercase hex digits, count in decimal, then each value as four hex digits. For
            // example, function 3 reading two registers from 0x6081 gives "3 6081 2".
            QString line = QStringLiteral("%1 %2 %3").arg(r.function).arg(r.first, 4, 16, QLatin1Char('0')).arg(r.count);
            for (uint16_t v : r.values)
                line += QStringLiteral(" %1").arg(v, 4, 16, QLatin1Char('0'));
            lines << line;
        }
        // Messages with empty text are left out, and the icon is written as its integer value.
        for (const auto& shown : m_ui.shown)
            if (!shown.text.isEmpty())
                lines << QStringLiteral("message %1 %2").arg(int(shown.icon)).arg(shown.text);
        QFile file(m_dir + QLatin1Char('/') + name + QStringLiteral(".log"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A newline is appended after the join, so a dump with no lines still writes a file
        // holding one "\n".
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // Log and messages are emptied only after a successful write. If the open fails,
        // ASSERT_TRUE returns from Dump first, and the next dump also carries this step's traffic.
        m_board.ClearLog();
        m_ui.shown.clear();
    }
    // The path must be queued before the click, as the answer the scripted UI hands to the save
    // dialog; it is the name plus ".ccfg" inside m_dir.
    void Save(const QString& name)
    {
        m_ui.fileAnswers.enqueue(m_dir + QLatin1Char('/') + name + QStringLiteral(".ccfg"));
        CAM_Editor->ButtonSaveClick();
    }
    // Before every click, this stores 4 at kPasswordAddressKxr in the memory window and sets
    // register 0x6040 of unit 1 to 0. Every write therefore starts from the same board state,
    // whatever the previous action left there.
    void Write()
    {
        With<SimMemoryWindow>([&](SimMemoryWindow& m) { m.Store(kPasswordAddressKxr, 4, 0); });
        m_board.SetRegister(1, 0x6040, 0);
        CAM_Editor->ButtonWriteClick();
    }
    // A record whose every word fits its register (one register: -32768..65535), seeded.
    QByteArray Record(unsigned seed)
    {
        std::mt19937 random(seed);
        QByteArray bytes(kCamParamsSize, '\0');
        // char(random()) keeps the low 8 bits, so reserved bytes and two-register words get
        // arbitrary values.
        for (char& b : bytes)
            b = char(random());
        CamParamsRecord r;
        r.Assign(bytes);
        // Only single-register transfers are narrowed: random() % 98304 is 0..98303, minus 32768
        // gives -32768..65535. A draw of 0 gives -32768, and 98303 gives 65535. Two-register words
        // keep their random 32-bit value.
        for (const CamTransfer& t : CamTransferPlan(CamDirection::Read, false))
            if (t.count == 1)
                r.Set(*t.row, int64_t(random() % 98304) - 32768, t.index);
        // Sets the field to 0..items-1; with 3 that is 0, 1 or 2.
        const auto small = [&](const char* field, int items) { r.Set(field, int64_t(random() % unsigned(items))); };
        for (const char* f : {"CAM_NEW_CONF", "CAM_ZDT_CHANGE_IP_ADDR", "CAM_NICK_FIND_ENABLE", "CAM_NICK_FIND_ODD_ANGLES",
                              "CAM_HOMING_ENABLE"})
            small(f, 3);
        // Gives 1..30 plates, never 0.
        r.Set("CAM_NUM_PLATES", 1 + int64_t(random() % 30));
        return r.ToByteArray();
    }

    QString m_dir;
};

TEST_F(CamTraffic, ReadWriteAndFiles)
{
    // The sequence is fixed and each dump's name carries its order number, so the files of two
    // builds pair up by name.
    CAM_Editor->ButtonReadClick();
    Dump("01-read");
    Save("02-after-read");
    Dump("02-save");
    Write();
    Dump("03-write");
    CAM_Editor->ButtonWriteDispClick();
    Dump("04-write-disp");
    CAM_Editor->Find<QLineEdit>("CAM_HOMING_OFFSET")->setText("-5");
    CAM_Editor->Find<QLineEdit>("IP_ADDR_B0")->setText("7");
    // 65535 is the top of the one-register range used by Record, and -90 in a table cell is
    // another typed negative value.
    CAM_Editor->Find<QLineEdit>("CAM_DISP_D2_GEAR_ADJ")->setText("65535");
    CAM_Editor->CAM_POSITIONS->item(2, 3)->setText("-90");
    CAM_Editor->CAM_HOMING_OFFSETS->item(1, 1)->setText("-5");
    Write();
    Dump("05-write-typed");
    Save("05-typed");
    // Refusals, one typed value at a time: the message and no write.
    const struct {
        const char* control;
        const char* text;
    } refusals[] = {{"CAM_CAROUSEL_CIRCUMF", "12abc"}, {"CAM_HOMING_OFFSET", "70000"}, {"IP_GW_B2", "300"},
                    {"CAM_DISP_D1_GEAR_ADJ", "x"},     {"CAM_NOMINAL_CURRENT", ""},     {"CAM_MOTOR_R", "-2147483649"},
                    {"IP_ADDR_B0", "-1"},              {"CAM_HOMING_OFFSET_ADJ", " 12 "}, {"CAM_ORIENTATION1", "+7"}};
    // n runs on through all three refusal groups, numbering the files 08-refusal-1 to
    // 08-refusal-12: nine typed controls, two CAM_POSITIONS cells, then one CAM_NICK_FIND_ADJ
    // cell.
    int n = 0;
    for (const auto& r : refusals) {
        // Redisplaying the record before each case means only the one typed value differs from
        // what was shown.
        CAM_Editor->ShowCamParams();
        CAM_Editor->Find<QLineEdit>(r.control)->setText(QString::fromLatin1(r.text));
        Write();
        Dump(QStringLiteral("08-refusal-%1").arg(++n));
    }
    // Each pair is (row, column) of CAM_POSITIONS, both given the non-integer "1.5".
    for (const auto& cell : {std::pair{3, 2}, std::pair{10, 3}}) {
        CAM_Editor->ShowCamParams();
        CAM_Editor->CAM_POSITIONS->item(cell.first, cell.second)->setText("1.5");
        Write();
        Dump(QStringLiteral("08-refusal-%1").arg(++n));
    }
    CAM_Editor->ShowCamParams();
    CAM_Editor->CAM_NICK_FIND_ADJ->item(1, 1)->setText("99999");
    Write();
    Dump(QStringLiteral("08-refusal-%1").arg(++n));
    // For each of 24 seeds, the generated record is opened from in-N.ccfg and saved back as out-N.
    // It is then written (both parts), read back, and saved as reread-N. Comparing out-N with
    // reread-N shows what survives a write and read against the board.
    for (unsigned seed = 1; seed <= 24; ++seed) {
        const QString in = m_dir + QStringLiteral("/in-%1.ccfg").arg(seed);
        // A failed write of the input file stops the whole test, not just this seed.
        ASSERT_TRUE(WriteFileAtomically(in, Record(seed)));
        m_ui.fileAnswers.enqueue(in);
        CAM_Editor->ButtonOpenClick();
        Save(QStringLiteral("out-%1").arg(seed));
        Write();
        CAM_Editor->ButtonWriteDispClick();
        // This dump covers the open, the save, and both writes; the read that follows gets its own
        // 07 file.
        Dump(QStringLiteral("06-write-%1").arg(seed));
        CAM_Editor->ButtonReadClick();
        Dump(QStringLiteral("07-read-%1").arg(seed));
        Save(QStringLiteral("reread-%1").arg(seed));
    }
}

} // namespace
