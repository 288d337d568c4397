/*
 * A code-wizard dialog with two tab sets: a memory-area calculator, and grids of microinstructions
 * whose selected row can be inserted into the code. The constructor hands BuildContents to
 * m_contents, and setVisible calls m_contents.Ensure before the dialog is shown. On the calculator
 * each memory area has a number edit tied to an UpDown, and read-only address and register edits
 * that ShowAreaTexts refills from MemoryAreaTexts whenever the position changes. Each showing
 * applies the current board's rules to the area ranges and to which tabs are visible. The grids
 * keep the board that was set when the dialog was constructed. Insert passes the chosen statement
 * on through CodeToInsert and InsertCodeText.
 */
#include "ide/wizard/Form_Wizard1.h"

#include "platform/settings/Settings.h"
#include "ide/IdeGlobals.h"
#include "ide/InsertCode.h"
#include "ide/wizard/MemoryAreas.h"
#include "platform/Named.h"
#include "platform/UpDown.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TForm_Wizard* Form_Wizard = nullptr;

namespace {

// Starting width of both grid columns, and the minimum width of any column.
constexpr int kGridColumnWidth = 180;
// Component names of the calculator's edits: the address texts are numbered
// from 1 in the order of the areas, the number edits from 24, the register
// texts from 43.
constexpr int kFirstAddressEdit = 1;
// Area i's number edit is named Edit(24 + i), so the first area's is Edit24. Address numbers run
// on across pages: a paired first area takes Edit1 and Edit2, and the next area starts at Edit3.
constexpr int kFirstNumberEdit = 24;
constexpr int kFirstRegisterEdit = 43;

// Index p must equal the CalculatorPage value of its tab, because tabs are added in this order and
// areas are placed with widget(int(area.Page)).
constexpr const char* kCalculatorPageNames[kCalculatorPageCount] = {
    "SystemPage", "CANopenCh0Page", "CANopenCh1Page", "ProfibusPage", "DeviceNETPage", "ModbusPage", "EtherCATPage",
};

QLineEdit* TextEdit(QWidget* parent, int number, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("Edit%1").arg(number));
    edit->setReadOnly(readOnly);
    // Read-only result edits are wider, at 130 pixels, than the typed number edits, at 70.
    edit->setMaximumWidth(readOnly ? 130 : 70);
    return edit;
}

QPushButton* Button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Enter in an edit of the dialog must not press a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TForm_Wizard::TForm_Wizard(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Wizard"));
    setWindowTitle(QStringLiteral("Code Wizard"));
    resize(860, 560);
    // The CANopen grid takes the table of the board chosen when the program started.
    m_gridBoard = Settings.TargetBoard;
    m_contents.Start([this] { BuildContents(); });
}

void TForm_Wizard::setVisible(bool visible)
{
    // Ensure runs before the base setVisible, which triggers showEvent, so FormShow finds
    // PageControl3 and the area controls in place.
    if (visible)
        m_contents.Ensure();
    QDialog::setVisible(visible);
}

void TForm_Wizard::BuildContents()
{
    // The calculator is built first, and its tab comes before the microinstructions tab.
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    MemoryAreaCalculator = BuildCalculatorPage();
    Microinstructions = BuildMicroinstructionsPage();
    PageControl1->addTab(MemoryAreaCalculator, QStringLiteral("Memory Areas"));
    PageControl1->addTab(Microinstructions, QStringLiteral("Microinstructions"));

    BitBtn1 = Button(QStringLiteral("OK"), QStringLiteral("BitBtn1"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
}

QWidget* TForm_Wizard::BuildMicroinstructionsPage()
{
    auto* page = Named(new QWidget, "Microinstructions");
    PageControl2 = Named(new QTabWidget(page), "PageControl2");
    // Twelve tabs do not fit one row: whole captions, with scroll arrows.
    PageControl2->setUsesScrollButtons(true);
    PageControl2->setElideMode(Qt::ElideNone);
    // Grids are numbered from 1 and stored at grid - 1. Insert buttons are named BitBtn(grid + 1)
    // because BitBtn1 is OK, so grid 1's button is BitBtn2.
    for (int grid = 1; grid <= kWizardGridCount; ++grid) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(grid));
        auto* table = new QTableWidget(sheet);
        table->setObjectName(QStringLiteral("StringGrid%1").arg(grid));
        StringGrids[grid - 1] = table;
        QPushButton* insert = Button(QStringLiteral("Insert"), QStringLiteral("BitBtn%1").arg(grid + 1), sheet);
        InsertButtons[grid - 1] = insert;
        // grid is captured by value, so each button passes its own number.
        connect(insert, &QPushButton::clicked, this, [this, grid] { InsertButtonClick(grid); });
        // FillGrid reads StringGrids[grid - 1], which must be stored before this call.
        FillGrid(grid);

        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(insert);
        auto* layout = new QVBoxLayout(sheet);
        layout->addWidget(table);
        layout->addLayout(row);
        PageControl2->addTab(sheet, WizardPageCaption(grid));
    }
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl2);
    return page;
}

void TForm_Wizard::FillGrid(int grid)
{
    // The rows follow m_gridBoard, so a board change after construction does not alter them.
    const std::span<const WizardEntry> entries = WizardEntries(grid, m_gridBoard);
    QTableWidget* table = StringGrids[grid - 1];
    table->setColumnCount(2);
    table->setRowCount(int(entries.size()));
    table->setHorizontalHeaderLabels({QStringLiteral("Syntax"), QStringLiteral("Description")});
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows can only be selected, never edited, so Insert always works from the shipped text.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    for (int column = 0; column < 2; ++column)
        table->setColumnWidth(column, kGridColumnWidth);
    // The syntax column is as wide as its longest statement (never below the
    // grid's 180 pixels); the description takes the rest of the width.
    table->horizontalHeader()->setMinimumSectionSize(kGridColumnWidth);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int row = 0; row < int(entries.size()); ++row) {
        const QString syntax = QString::fromLatin1(entries[row].Syntax);
        const QString description = QString::fromLatin1(entries[row].Description);
        auto* syntaxItem = new QTableWidgetItem(syntax);
        auto* descriptionItem = new QTableWidgetItem(description);
        syntaxItem->setToolTip(syntax);
        descriptionItem->setToolTip(description);
        table->setItem(row, 0, syntaxItem);
        table->setItem(row, 1, descriptionItem);
    }
    // Selects the first row so that Insert works without a click; an empty grid keeps no current
    // row.
    if (!entries.empty())
        table->setCurrentCell(0, 0);
}

QWidget* TForm_Wizard::BuildCalculatorPage()
{
    auto* page = Named(new QWidget, "MemoryAreaCalculator");
    PageControl3 = Named(new QTabWidget(page), "PageControl3");
    PageControl3->setUsesScrollButtons(true);
    PageControl3->setElideMode(Qt::ElideNone);
    // One layout per calculator sheet, so each area's group is appended to the page it belongs to.
    std::array<QVBoxLayout*, kCalculatorPageCount> pageLayouts{};
    for (int p = 0; p < kCalculatorPageCount; ++p) {
        auto* sheet = Named(new QWidget, kCalculatorPageNames[p]);
        pageLayouts[p] = new QVBoxLayout(sheet);
        PageControl3->addTab(sheet, CalculatorPageCaption(CalculatorPage(p)));
    }

    // These counters run on across all areas and pages rather than restarting per page.
    int addressEdit = kFirstAddressEdit;
    int registerEdit = kFirstRegisterEdit;
    const std::span<const MemoryArea> areas = MemoryAreas();
    // m_areas[i] belongs to MemoryAreas()[i]; Area relies on this index match.
    m_areas.resize(areas.size());
    for (int i = 0; i < int(areas.size()); ++i) {
        const MemoryArea& area = areas[i];
        AreaControls& controls = m_areas[i];
        QWidget* sheet = PageControl3->widget(int(area.Page));
        controls.Group = new QGroupBox(QString::fromLatin1(area.Group), sheet);
        controls.Group->setObjectName(QStringLiteral("GroupBox%1").arg(i + 1));
        controls.Number = TextEdit(controls.Group, kFirstNumberEdit + i, false);
        controls.Position = Named(new UpDown(controls.Group), area.UpDownName);
        controls.Address = TextEdit(controls.Group, addressEdit++, true);
        // Only paired areas get a second address edit, and only areas with a non-zero
        // RegisterDivisor get a register edit.
        if (area.Paired)
            controls.SecondAddress = TextEdit(controls.Group, addressEdit++, true);
        if (area.RegisterDivisor != 0)
            controls.Register = TextEdit(controls.Group, registerEdit++, true);

        auto* grid = new QGridLayout(controls.Group);
        grid->addWidget(new QLabel(QStringLiteral("Number:"), controls.Group), 0, 0);
        auto* number = new QHBoxLayout;
        number->setSpacing(0);
        number->addWidget(controls.Number);
        number->addWidget(controls.Position);
        number->addStretch();
        grid->addLayout(number, 0, 1);
        grid->addWidget(new QLabel(area.Paired ? QStringLiteral("Address (bytes 0-3):") : QStringLiteral("Address:"),
                                   controls.Group),
                        0, 2);
        grid->addWidget(controls.Address, 0, 3);
        if (controls.SecondAddress) {
            grid->addWidget(new QLabel(QStringLiteral("Address (bytes 4-7):"), controls.Group), 1, 2);
            grid->addWidget(controls.SecondAddress, 1, 3);
        }
        if (controls.Register) {
            grid->addWidget(new QLabel(QStringLiteral("MODBUS Register:"), controls.Group), 1, 2);
            grid->addWidget(controls.Register, 1, 3);
        }
        grid->setColumnMinimumWidth(2, 140);
        grid->setColumnStretch(4, 1);
        pageLayouts[int(area.Page)]->addWidget(controls.Group);

        // The signals are connected only after the start position is set, so ShowAreaTexts is
        // called directly to show the first texts.
        controls.Position->SetRange(area.Min, area.Max);
        controls.Position->SetAssociate(controls.Number);
        controls.Position->SetPosition(area.Start);
        ShowAreaTexts(i);
        connect(controls.Position, &UpDown::Changed, this, [this, i] { AreaUpDownChanging(i); });
        // textEdited fires only on user edits, never on setText, so setting the text from code
        // does not re-enter this handler.
        connect(controls.Number, &QLineEdit::textEdited, this, [this, i] { AreaEditChange(i); });
        // A number left unfinished or out of range shows the position again.
        connect(controls.Number, &QLineEdit::editingFinished, this,
                [this, i] { m_areas[i].Position->SetPosition(m_areas[i].Position->Position()); });
    }
    for (QVBoxLayout* layout : pageLayouts)
        layout->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl3);
    return page;
}

const TForm_Wizard::AreaControls* TForm_Wizard::Area(const char* upDownName) const
{
    const MemoryArea* area = FindMemoryArea(upDownName);
    // The pointer difference from MemoryAreas().data() gives the area's index; an unknown name
    // yields null.
    return area ? &m_areas[size_t(area - MemoryAreas().data())] : nullptr;
}

void TForm_Wizard::ShowAreaTexts(int area)
{
    const AreaControls& controls = m_areas[area];
    // The texts are computed from the area's description and the UpDown's current position.
    const AreaTexts texts = MemoryAreaTexts(MemoryAreas()[area], controls.Position->Position());
    controls.Address->setText(texts.Address);
    if (controls.SecondAddress)
        controls.SecondAddress->setText(texts.SecondAddress);
    if (controls.Register)
        controls.Register->setText(texts.Register);
}

void TForm_Wizard::AreaUpDownChanging(int area) { ShowAreaTexts(area); }

void TForm_Wizard::AreaEditChange(int area)
{
    bool ok = false;
    const int typed = m_areas[area].Number->text().trimmed().toInt(&ok);
    // Text that is not a number yet, such as "" or "-", is ignored while typing.
    if (!ok)
        return;
    // Within the range the typed text stays as it is; beyond it the edit shows
    // the nearest number of the range.
    UpDown* position = m_areas[area].Position;
    // With a range of 0 to 10 and position 4, typing 7 or 15 calls SetPosition; typing 4 again
    // leaves the edit untouched.
    const bool outside = typed < position->Min() || typed > position->Max();
    if (outside || typed != position->Position())
        position->SetPosition(typed);
    ShowAreaTexts(area);
}

void TForm_Wizard::showEvent(QShowEvent* event)
{
    // FormShow runs on every showing and before the base handler, so the board chosen since the
    // last showing applies.
    FormShow();
    QDialog::showEvent(event);
}

void TForm_Wizard::FormShow()
{
    const CalculatorBoardRules& rules = CalculatorRulesFor(Settings.TargetBoard);
    // Only the maximum changes; each area keeps its minimum, and a name that is not found is
    // skipped.
    const auto setMax = [this](const char* name, int max) {
        if (const AreaControls* controls = Area(name))
            controls->Position->SetRange(controls->Position->Min(), max);
    };
    setMax("SYS_ARRAY", rules.ArrayMax);
    setMax("SYS_NVRAM", rules.NvramMax);
    setMax("CAN0_TXPDO", rules.Can0PdoMax);
    setMax("CAN0_RXPDO", rules.Can0PdoMax);
    setMax("CAN1_TXPDO", rules.Can1PdoMax);
    setMax("CAN1_RXPDO", rules.Can1PdoMax);
    setMax("CAN0_EMCY", rules.Can0EmcyMax);

    PageControl3->setTabText(int(CalculatorPage::CanCh0), QString::fromLatin1(rules.FirstCanCaption));
    Area("CAN1_EMCY")->Group->setVisible(rules.Can1EmcyGroup);
    PageControl3->setTabVisible(int(CalculatorPage::CanCh1), rules.Can1Page);
    PageControl3->setTabVisible(int(CalculatorPage::Profibus), rules.ProfibusDeviceNetPages);
    PageControl3->setTabVisible(int(CalculatorPage::DeviceNet), rules.ProfibusDeviceNetPages);
    PageControl3->setTabVisible(int(CalculatorPage::EtherCat), rules.EtherCatPage);
    for (int grid : {9, 10, 11})
        PageControl2->setTabVisible(grid - 1, rules.FieldbusInstructionPages);
}

void TForm_Wizard::InsertButtonClick(int grid)
{
    if (grid < 1 || grid > kWizardGridCount)
        return;
    const int row = StringGrids[grid - 1]->currentRow();
    const QString text = WizardInsertText(grid, row, m_gridBoard);
    // When the text is empty, CodeToInsert keeps its earlier value and nothing is inserted.
    if (text.isEmpty())
        return;
    // The text is stored in the global CodeToInsert before InsertCodeText is called.
    CodeToInsert = text;
    InsertCodeText();
}
