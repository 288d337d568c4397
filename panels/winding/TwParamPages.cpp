// The parameter pages of the thread-winding panel, built from the field tables.
#include "panels/winding/VCustomTarvo1.h"

#include "panels/winding/TwGrids.h"
#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamTable.h"
#include "platform/Named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// One control of a page: an edit or a combo, in the order of its P number.
struct PageControl {
    const TwEditField* edit = nullptr;
    const TwComboField* combo = nullptr;
    const char* Label() const { return edit ? edit->label : combo->label; }
    // "P10.4 ..." -> (10, 4).
    std::pair<int, int> Number() const
    {
        const QString label = QString::fromUtf8(Label());
        const QStringList parts = label.mid(1, label.indexOf(u' ') - 1).split(u'.');
        return {parts.value(0).toInt(), parts.value(1).toInt()};
    }
};

std::vector<PageControl> ControlsOf(TwPage page)
{
    std::vector<PageControl> controls;
    for (const TwEditField& f : TwEditFields)
        if (f.page == page)
            controls.push_back({&f, nullptr});
    for (const TwComboField& f : TwComboFields)
        if (f.page == page)
            controls.push_back({nullptr, &f});
    std::stable_sort(controls.begin(), controls.end(),
                     [](const PageControl& a, const PageControl& b) { return a.Number() < b.Number(); });
    return controls;
}

constexpr int kRowsPerColumn = 10;

// The page's edits and combos: label, control, unit; long pages in two columns.
QWidget* FieldsPage(TwPage page, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* grid = new QGridLayout(widget);
    grid->setHorizontalSpacing(6);
    int index = 0;
    for (const PageControl& control : ControlsOf(page)) {
        const int row = index % kRowsPerColumn;
        const int column = 4 * (index / kRowsPerColumn);
        grid->addWidget(new QLabel(QString::fromUtf8(control.Label()), widget), row, column);
        if (control.edit) {
            auto* edit = Named(new QLineEdit(widget), control.edit->control);
            edit->setFixedWidth(90);
            edit->setAlignment(Qt::AlignRight);
            grid->addWidget(edit, row, column + 1);
            grid->addWidget(new QLabel(QString::fromUtf8(control.edit->unit), widget), row, column + 2);
        } else {
            auto* combo = Named(new QComboBox(widget), control.combo->control);
            for (int i = 0; i < control.combo->itemCount; ++i)
                combo->addItem(QString::fromUtf8(control.combo->items[i]));
            grid->addWidget(combo, row, column + 1, 1, 2);
        }
        ++index;
    }
    grid->setColumnMinimumWidth(3, 24);
    grid->setRowStretch(kRowsPerColumn, 1);
    grid->setColumnStretch(8, 1);
    return widget;
}

QLabel* Picture(const char* name, const QString& text, QWidget* parent)
{
    auto* label = Named(new QLabel(text, parent), name);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(220, 90);
    label->hide();
    return label;
}

} // namespace

void TVCustomTarvo::BuildParameterPages()
{
    auto* page = new QWidget(PageControl1);
    auto* layout = new QVBoxLayout(page);
    ParameterPages = Named(new QTabWidget(page), "ParameterPages");
    layout->addWidget(ParameterPages, 1);

    const struct { TwPage page; const char* caption; } subPages[] = {
        {TwPage::M2Motor, "M2 Motor"}, {TwPage::M2Feedback, "M2 Feedback"}, {TwPage::Textile, "Textile"},
        {TwPage::Mechanical, "Mechanical"}, {TwPage::OtherHead, "Other Head Settings"},
        {TwPage::Motors34, "M3 - M4 Motors"}, {TwPage::LoadCell, "LoadCell"}, {TwPage::Feeder, "Feeder"},
    };
    for (const auto& sub : subPages) {
        QWidget* fields = FieldsPage(sub.page, ParameterPages);
        auto* holder = new QWidget(ParameterPages);
        auto* box = new QHBoxLayout(holder);
        box->addWidget(fields, 1);
        if (sub.page == TwPage::OtherHead) {
            auto* side = new QVBoxLayout;
            LAYOUT_CONFIG_TAG = Named(new QLabel(holder), "LAYOUT_CONFIG_TAG");
            LAYOUT_CONFIG_TAG->setWordWrap(true);
            LAYOUT_CONFIG_TAG->setMaximumWidth(260);
            side->addWidget(LAYOUT_CONFIG_TAG);
            M1_Idle_Roll = Picture("M1_Idle_Roll", QStringLiteral("M1 \u2192 Idle Roll\nHall sensor\nPackage encoder on J14"), holder);
            M1_Idle_Roll_E1 = Picture("M1_Idle_Roll_E1", QStringLiteral("M1 \u2192 Idle Roll\nE1 encoder\nDisk sensor on J31"), holder);
            M1_Package = Picture("M1_Package", QStringLiteral("M1 \u2192 Package\nE1 encoder on J14"), holder);
            M1_Package_Hall = Picture("M1_Package_Hall", QStringLiteral("M1 \u2192 Package\nHall sensor, J14 free"), holder);
            for (QLabel* picture : {M1_Idle_Roll, M1_Idle_Roll_E1, M1_Package, M1_Package_Hall})
                side->addWidget(picture);
            side->addStretch(1);
            box->addLayout(side);
        } else if (sub.page == TwPage::LoadCell) {
            box->addWidget(BuildTablePage(StringLoadCell, "StringLoadCell", kTwLoadCellCount + 1));
        } else if (sub.page == TwPage::Motors34 || sub.page == TwPage::Feeder) {
            // The load cell that these motors work with is set up on its own page.
            QLabel*& see = sub.page == TwPage::Motors34 ? Label34 : Label44;
            see = Named(new QLabel(QStringLiteral("See LoadCell Tab"), holder), sub.page == TwPage::Motors34 ? "Label34" : "Label44");
            see->setCursor(Qt::PointingHandCursor);
            QFont font = see->font();
            font.setUnderline(true);
            see->setFont(font);
            see->setStyleSheet(QStringLiteral("color: blue"));
            see->installEventFilter(this);
            box->addWidget(see, 0, Qt::AlignTop);
        }
        ParameterPages->addTab(holder, QString::fromLatin1(sub.caption));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonRead = Named(new QPushButton(QStringLiteral("&Read"), page), "ButtonRead");
    ButtonWrite = Named(new QPushButton(QStringLiteral("&Write"), page), "ButtonWrite");
    buttons->addWidget(ButtonRead);
    buttons->addWidget(ButtonWrite);
    layout->addLayout(buttons);
    PageControl1->addTab(page, QStringLiteral("Parameters"));

    for (const char* name : {"M1_CONFIG_B0_B1", "M1_CONFIG_B6_B7", "M1_CONFIG_B10_B11"})
        connect(Combo(name), &QComboBox::activated, this, &TVCustomTarvo::M1_CONFIG_B0_B1Change);
    connect(ButtonRead, &QPushButton::clicked, this, &TVCustomTarvo::ButtonReadClick);
    connect(ButtonWrite, &QPushButton::clicked, this, &TVCustomTarvo::ButtonWriteClick);

    // Tapering and Wrapping Ratio pages: their edits, their grid, their own read and write.
    const struct { TwPage page; const char* caption; } tablePages[] = {
        {TwPage::Tapering, "Tapering"}, {TwPage::WrappingRatio, "Wrapping Ratio"},
    };
    for (const auto& tp : tablePages) {
        const bool tapering = tp.page == TwPage::Tapering;
        auto* tablePage = new QWidget(PageControl1);
        auto* box = new QHBoxLayout(tablePage);
        auto* left = new QVBoxLayout;
        left->addWidget(FieldsPage(tp.page, tablePage));
        auto* rw = new QHBoxLayout;
        QPushButton*& read = tapering ? BitBtn7 : BitBtn9;
        QPushButton*& write = tapering ? BitBtn8 : BitBtn10;
        read = Named(new QPushButton(QStringLiteral("&Read"), tablePage), tapering ? "BitBtn7" : "BitBtn9");
        write = Named(new QPushButton(QStringLiteral("&Write"), tablePage), tapering ? "BitBtn8" : "BitBtn10");
        rw->addWidget(read);
        rw->addWidget(write);
        rw->addStretch(1);
        left->addLayout(rw);
        left->addStretch(1);
        box->addLayout(left, 1);
        box->addWidget(tapering ? BuildTablePage(StringTapering, "StringTapering", kTwTaperCount + 1)
                                : BuildTablePage(StringWRatio, "StringWRatio", kTwRatioGridRows + 1));
        PageControl1->addTab(tablePage, QString::fromLatin1(tp.caption));
    }
    connect(BitBtn7, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn9Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn10Click);
}

QWidget* TVCustomTarvo::BuildTablePage(QTableWidget*& grid, const char* gridName, int rows)
{
    grid = Named(new QTableWidget(this), gridName);
    ShapeParamGrid(grid, rows, 2);
    grid->setFixedWidth(250);
    SetUpGrid(grid);
    return grid;
}
