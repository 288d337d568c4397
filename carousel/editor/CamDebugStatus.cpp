// The carousel window's Debug page: the plates' and the dispensers' status
// tables, whose controls the status poll fills.
#include "carousel/editor/CAM_Editor1.h"

#include "carousel/params/CamParams.h"
#include "platform/LedIndicator.h"
#include "platform/PieIndicator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Plate i goes to row 1 + i % 15 in the column block (i / 15) * 7. There the button is at offset
// 0, the status, position and vision-adjust edits at offsets 1 to 3, and the pie and lamp at 4 and
// 5. Offset 6 of each block is left empty. Each cell is registered in m_controls under its object
// name and appended to its m_tables list in plate order, so index i of each list is plate i + 1.
QWidget* TCAM_Editor::BuildPlatesStatus()
{
    // Plates: 30 rows in two columns of 15.
    auto* plates = new QWidget;
    auto* p = new QGridLayout(plates);
    p->setVerticalSpacing(2);
    // The same six headers are repeated for each half at column half * 7 + h.
    const char* const headers[] = {"Plate", "Status", "Position", "Vision Adj", "P", "CAN Node"};
    // The pie and the lamp sit in the middle of their columns, and so do
    // their headers.
    for (int half = 0; half < 2; ++half)
        for (int h = 0; h < 6; ++h) {
            auto* header = new QLabel(QString::fromLatin1(headers[h]), plates);
            // Headers 4 and 5, "P" and "CAN Node", are the columns of the pie and the lamp.
            if (h >= 4)
                header->setAlignment(Qt::AlignCenter);
            p->addWidget(header, 0, half * 7 + h);
        }
    // One component name per plate, in plate order; the numbers in the names do not follow the
    // plate numbers. The array is sized kCamPlates and indexed up to it below.
    static const char* const kPlateButtons[kCamPlates] = {
        "BitBtn2",  "BitBtn3",  "BitBtn4",  "BitBtn8",  "BitBtn12", "BitBtn11", "BitBtn10", "BitBtn9",
        "BitBtn16", "BitBtn15", "BitBtn14", "BitBtn13", "BitBtn20", "BitBtn19", "BitBtn18", "BitBtn17",
        "BitBtn24", "BitBtn23", "BitBtn22", "BitBtn21", "BitBtn28", "BitBtn27", "BitBtn26", "BitBtn25",
        "BitBtn32", "BitBtn33", "BitBtn34", "BitBtn35", "BitBtn36", "BitBtn37"};
    for (int i = 0; i < kCamPlates; ++i) {
        // Example: i = 17 gives row 3 and col 7, the third row of the second block.
        const int row = 1 + i % 15;
        const int col = (i / 15) * 7;
        auto* button = new QPushButton(QString::number(i + 1), plates);
        button->setFixedWidth(36);
        AddPlain(button, kPlateButtons[i]);
        // i is captured by value, so each button reports its own zero-based plate index.
        connect(button, &QPushButton::clicked, this, [this, i] { PlateButtonClick(i); });
        p->addWidget(button, row, col);
        // Names the widget, registers it under that name and places it at the given column offset
        // within this plate's block.
        const auto place = [&](QWidget* w, const QString& name, int offset) {
            w->setObjectName(name);
            m_controls.insert(name, w);
            p->addWidget(w, row, col + offset);
            return w;
        };
        const auto cell = [&](const QString& name, int offset, int width) {
            auto* edit = new QLineEdit(plates);
            edit->setReadOnly(true);
            edit->setFixedWidth(width);
            return place(edit, name, offset);
        };
        m_tables.plateStatus << cell(QStringLiteral("CAM_PLATE%1_STATUS").arg(i + 1), 1, 90);
        m_tables.platePos << cell(QStringLiteral("CAM_PLATE%1_POS").arg(i + 1), 2, 60);
        m_tables.plateBosAdj << cell(QStringLiteral("CAM_PLATE_BOS_ADJ_%1").arg(i + 1), 3, 50);
        m_tables.plateP << place(new PieIndicator(plates), QStringLiteral("CAM_PLATE%1_P").arg(i + 1), 4);
        m_tables.canNode << place(new LedIndicator(plates), QStringLiteral("CAN_NODE%1").arg(i + 1), 5);
    }
    // Row 16 is the first one below the 15 plate rows; the stretch keeps the rows packed at the
    // top.
    p->setRowStretch(16, 1);
    return plates;
}

// Row 0 holds the headers and row i + 1 holds dispenser i. In that row the button is in column 0,
// the lamp in column 1, the status, actual speed and label count edits in columns 2 to 4, and the
// Reset button in column 5.
QWidget* TCAM_Editor::BuildDispensersStatus()
{
    auto* disp = new QWidget;
    auto* d = new QGridLayout(disp);
    const char* const dispHeaders[] = {"", "Dispenser", "Status", "Actual Speed", "Label Count", ""};
    for (int h = 0; h < 6; ++h)
        d->addWidget(new QLabel(QString::fromLatin1(dispHeaders[h]), disp), 0, h);
    static const char* const kDispButtons[kCamDispensers] = {"BitBtn5", "BitBtn6", "BitBtn7", "BitBtn29", "BitBtn30"};
    for (int i = 0; i < kCamDispensers; ++i) {
        auto* button = new QPushButton(QString::number(i + 1), disp);
        button->setFixedWidth(36);
        AddPlain(button, kDispButtons[i]);
        connect(button, &QPushButton::clicked, this, [this, i] { DispenserButtonClick(i); });
        d->addWidget(button, i + 1, 0);
        const auto cell = [&](const QString& name, int column) {
            auto* edit = new QLineEdit(disp);
            edit->setReadOnly(true);
            edit->setObjectName(name);
            m_controls.insert(name, edit);
            d->addWidget(edit, i + 1, column);
            return edit;
        };
        auto* lamp = new LedIndicator(disp);
        lamp->setObjectName(QStringLiteral("CAM_DISP%1").arg(i + 1));
        m_controls.insert(lamp->objectName(), lamp);
        d->addWidget(lamp, i + 1, 1, Qt::AlignCenter);
        m_tables.disp << lamp;
        m_tables.dispStatus << cell(QStringLiteral("CAM_DISP%1_STATUS").arg(i + 1), 2);
        m_tables.dispActSpeed << cell(QStringLiteral("CAM_DISP%1_ACTSPEED").arg(i + 1), 3);
        m_tables.dispLabCnt << cell(QStringLiteral("CAM_DISP%1_LABCNT").arg(i + 1), 4);
        auto* reset = new QPushButton(QStringLiteral("Reset"), disp);
        reset->setObjectName(QStringLiteral("ButtonResetCnt%1").arg(i + 1));
        m_controls.insert(reset->objectName(), reset);
        // Reset passes the one-based dispenser number, while the dispenser button above passes the
        // zero-based index.
        connect(reset, &QPushButton::clicked, this, [this, i] { ButtonResetCntClick(i + 1); });
        d->addWidget(reset, i + 1, 5);
    }
    // The stretch goes on the first row after the last dispenser, pushing the table to the top.
    d->setRowStretch(kCamDispensers + 1, 1);
    return disp;
}
