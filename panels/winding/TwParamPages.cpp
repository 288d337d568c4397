// The parameter pages of the thread-winding panel, built from the parameter table.
#include "panels/winding/VCustomTarvo1.h"

#include "panels/winding/TwGrids.h"
#include "panels/winding/TwParamFields.h"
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
#include <cstring>
#include <vector>

namespace {

// A page's edits and combos in the order of their P numbers.
std::vector<const ParamRow*> ControlsOf(const char* page)
{
    // A row qualifies when it is an Edit or a Combo and its place matches page by text, through
    // strcmp, not by pointer.
    std::vector<const ParamRow*> controls;
    for (const ParamRow& r : TwParams().Rows())
        if ((r.control.kind == ControlKind::Edit || r.control.kind == ControlKind::Combo) &&
            std::strcmp(r.control.place, page) == 0)
            controls.push_back(&r);
    // Sorts on the (major, minor) numbers taken from the caption, so P10.4 comes before P10.12,
    // since 4 < 12, where text order would put P10.12 first. stable_sort keeps rows with equal
    // numbers in table order.
    std::stable_sort(controls.begin(), controls.end(), [](const ParamRow* a, const ParamRow* b) {
        return TwParamNumber(a->control.caption) < TwParamNumber(b->control.caption);
    });
    return controls;
}

// Controls in one column group before the next group starts; FieldsPage also puts its row stretch
// at this row index.
constexpr int kRowsPerColumn = 10;

// The page's edits and combos: label, control, unit; long pages in two columns.
QWidget* FieldsPage(const char* page, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* grid = new QGridLayout(widget);
    grid->setHorizontalSpacing(6);
    int index = 0;
    for (const ParamRow* control : ControlsOf(page)) {
        const ParamControl& c = control->control;
        // Controls 0..9 fill rows 0..9 of grid columns 0..2. Control 13 goes to row 3 of the group
        // that starts at column 4, which leaves column 3 empty as a gap.
        const int row = index % kRowsPerColumn;
        const int column = 4 * (index / kRowsPerColumn);
        // A label never takes less than its text: the panel opens wide enough for it.
        auto* label = new QLabel(QString::fromUtf8(c.caption), widget);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        grid->addWidget(label, row, column);
        if (c.kind == ControlKind::Edit) {
            // The control's object name is the row's control name, which is how it is looked up
            // later, as Combo(name) does further down.
            auto* edit = Named(new QLineEdit(widget), c.name);
            edit->setFixedWidth(90);
            edit->setAlignment(Qt::AlignRight);
            grid->addWidget(edit, row, column + 1);
            grid->addWidget(new QLabel(QString::fromUtf8(c.unit), widget), row, column + 2);
        } else {
            auto* combo = Named(new QComboBox(widget), c.name);
            // The items come as one '|'-separated string, so combo index i is the i-th piece of
            // that string.
            combo->addItems(QString::fromUtf8(c.items).split(u'|'));
            // A combo has no unit, so it spans the unit column as well and lines up with the
            // edits' right edge.
            grid->addWidget(combo, row, column + 1, 1, 2);
        }
        ++index;
    }
    // Column 3 is the gap between the first group (columns 0..2) and the second (columns 4..6).
    grid->setColumnMinimumWidth(3, 24);
    // The stretch on the row under the last control keeps the rows packed at the top, and the
    // stretch on column 8 takes spare width past the second group.
    grid->setRowStretch(kRowsPerColumn, 1);
    grid->setColumnStretch(8, 1);
    return widget;
}

QLabel* Picture(const char* name, const QString& text, QWidget* parent)
{
    // Each picture starts hidden, so it stays out of view until some code shows it.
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

    using namespace twpage;
    // The order of this list is the order of the tabs in ParameterPages.
    const struct { const char* page; const char* caption; } subPages[] = {
        {M2Motor, "M2 Motor"}, {M2Feedback, "M2 Feedback"}, {Textile, "Textile"},
        {Mechanical, "Mechanical"}, {OtherHead, "Other Head Settings"},
        {Motors34, "M3 - M4 Motors"}, {LoadCell, "LoadCell"}, {Feeder, "Feeder"},
    };
    for (const auto& sub : subPages) {
        QWidget* fields = FieldsPage(sub.page, ParameterPages);
        auto* holder = new QWidget(ParameterPages);
        auto* box = new QHBoxLayout(holder);
        // This compares pointers, which works because sub.page is copied from the same twpage
        // constants it is compared against.
        if (sub.page == OtherHead) {
            // The layout picture and its caption under the fields, whose two
            // columns of long combos take the page's width.
            auto* column = new QVBoxLayout;
            column->addWidget(fields);
            auto* side = new QHBoxLayout;
            M1_Idle_Roll = Picture("M1_Idle_Roll", QStringLiteral("M1 \u2192 Idle Roll\nHall sensor\nPackage encoder on J14"), holder);
            M1_Idle_Roll_E1 = Picture("M1_Idle_Roll_E1", QStringLiteral("M1 \u2192 Idle Roll\nE1 encoder\nDisk sensor on J31"), holder);
            M1_Package = Picture("M1_Package", QStringLiteral("M1 \u2192 Package\nE1 encoder on J14"), holder);
            M1_Package_Hall = Picture("M1_Package_Hall", QStringLiteral("M1 \u2192 Package\nHall sensor, J14 free"), holder);
            for (QLabel* picture : {M1_Idle_Roll, M1_Idle_Roll_E1, M1_Package, M1_Package_Hall})
                side->addWidget(picture, 0, Qt::AlignTop);
            LAYOUT_CONFIG_TAG = Named(new QLabel(holder), "LAYOUT_CONFIG_TAG");
            LAYOUT_CONFIG_TAG->setWordWrap(true);
            LAYOUT_CONFIG_TAG->setMaximumWidth(520);
            side->addWidget(LAYOUT_CONFIG_TAG, 1, Qt::AlignTop);
            side->addStretch(1);
            column->addLayout(side);
            column->addStretch(1);
            box->addLayout(column, 1);
        } else {
            box->addWidget(fields, 1);
        }
        if (sub.page == LoadCell) {
            // This relies on TwGridOf finding a grid row for the load-cell place, because its
            // result is dereferenced without a check.
            box->addWidget(BuildTablePage(StringLoadCell, *TwGridOf(LoadCell)));
        } else if (sub.page == Motors34 || sub.page == Feeder) {
            // The load cell that these motors work with is set up on its own page.
            QLabel*& see = sub.page == Motors34 ? Label34 : Label44;
            see = Named(new QLabel(QStringLiteral("See LoadCell Tab"), holder), sub.page == Motors34 ? "Label34" : "Label44");
            see->setCursor(Qt::PointingHandCursor);
            QFont font = see->font();
            font.setUnderline(true);
            see->setFont(font);
            see->setStyleSheet(QStringLiteral("color: blue"));
            // Clicks on this link-styled label go to the panel's own eventFilter.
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

    // All three M1 config combos share one change handler, which runs when the user picks an item.
    for (const char* name : {"M1_CONFIG_B0_B1", "M1_CONFIG_B6_B7", "M1_CONFIG_B10_B11"})
        connect(Combo(name), &QComboBox::activated, this, &TVCustomTarvo::M1_CONFIG_B0_B1Change);
    connect(ButtonRead, &QPushButton::clicked, this, &TVCustomTarvo::ButtonReadClick);
    connect(ButtonWrite, &QPushButton::clicked, this, &TVCustomTarvo::ButtonWriteClick);

    // Tapering and Wrapping Ratio pages: their edits, their grid, their own read and write.
    const struct { const char* page; const char* caption; } tablePages[] = {
        {Tapering, "Tapering"}, {WrappingRatio, "Wrapping Ratio"},
    };
    for (const auto& tp : tablePages) {
        // The flag chooses the members for this page: BitBtn7/8 and StringTapering for tapering,
        // BitBtn9/10 and StringWRatio for the wrapping ratio.
        const bool tapering = tp.page == Tapering;
        auto* tablePage = new QWidget(PageControl1);
        auto* box = new QHBoxLayout(tablePage);
        auto* left = new QVBoxLayout;
        left->addWidget(FieldsPage(tp.page, tablePage));
        auto* rw = new QHBoxLayout;
        // These are references to members, so the assignments below fill BitBtn7..10, which the
        // connects after the loop depend on.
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
        // The grid sits to the right of the page's edits and buttons. Like the load-cell page, it
        // relies on TwGridOf finding a grid row for the place.
        box->addWidget(BuildTablePage(tapering ? StringTapering : StringWRatio, *TwGridOf(tp.page)));
        PageControl1->addTab(tablePage, QString::fromLatin1(tp.caption));
    }
    connect(BitBtn7, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn9Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TVCustomTarvo::BitBtn10Click);
}

// Creates the grid, stores it through the grid reference into the caller's member, and returns it
// for the caller to place.
QWidget* TVCustomTarvo::BuildTablePage(QTableWidget*& grid, const ParamRow& table)
{
    // The fixed row above the elements, the fixed column before them.
    grid = Named(new QTableWidget(this), table.control.name);
    // Rows are the view's leading rows plus one per element, and columns are the view column plus
    // the fixed one. For example, a first row of 1 with 20 cells gives 21 rows.
    ShapeParamGrid(grid, table.view.firstRow + table.view.cells, table.view.column + 1);
    grid->setFixedWidth(250);
    SetUpGrid(grid);
    return grid;
}
