/*
 * Builds a four-page resources window. Each page has a filter edit and a list, stored in m_lists
 * and m_filters and indexed by ResourcePage. The widgets are built through StartContents, and the
 * entries that can be called from outside call EnsureContents before they use them. m_sources
 * holds each page's full list of names. When the window is shown, those names are reloaded only if
 * ResourcesChanged is 1, and then the filters are applied. A pick goes through SelectedName and
 * PickedName, then RoutePick or RouteStatement, and finally Deliver. Deliver accepts the dialog
 * for the watch list, inserts into the editor, or sends the text to the command line.
 * BeginWatchAdd and EndWatchAdd are called as a pair.
 */
#include "ide/pickers/Obj_Idx.h"

#include "compiler/Lookups.h"
#include "ide/IdeGlobals.h"
#include "ide/InsertCode.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// Starts out null.
TObj_Sel* Obj_Sel = nullptr;

namespace {

const QString kFilterHint = QStringLiteral("Type a text and press Enter to filter");
// The maximum number of characters allowed in the element index field.
constexpr int kIndexLength = 5;

// This must match the tab order of BuildContents, because PageControl1Change turns the current tab
// index into a page by looking it up here.
constexpr ResourcePage kPages[] = {ResourcePage::Objects, ResourcePage::Variables, ResourcePage::StringDefs,
                                   ResourcePage::ConstDefs};

QPushButton* Button(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    // Enter in a filter edit filters; it must not press a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TObj_Sel::TObj_Sel(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Obj_Sel"));
    setWindowTitle(QStringLiteral("MORVAN Resources List"));
    // BuildContents is passed to StartContents. Inizializza, PageControl1Change, BeginWatchAdd and
    // EndWatchAdd all call EnsureContents before they touch any widget.
    StartContents([this] { BuildContents(); });
}

void TObj_Sel::BuildContents()
{
    resize(380, 520);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    Obj = BuildPage(ResourcePage::Objects, "Obj", "ListResObj", "Src_Obj");
    Vars = BuildPage(ResourcePage::Variables, "Vars", "ListResVars", "Src_Vars");
    StrgDefs = BuildPage(ResourcePage::StringDefs, "StrgDefs", "ListResStrDefs", "Src_StrDefs");
    ConstDefs = BuildPage(ResourcePage::ConstDefs, "ConstDefs", "ListResDefs", "Src_Defs");
    // List and Filter read the arrays that BuildPage fills, so these lines must come after the
    // four BuildPage calls.
    ListResObj = List(ResourcePage::Objects);
    ListResVars = List(ResourcePage::Variables);
    ListResStrDefs = List(ResourcePage::StringDefs);
    ListResDefs = List(ResourcePage::ConstDefs);
    Src_Obj = Filter(ResourcePage::Objects);
    Src_Vars = Filter(ResourcePage::Variables);
    Src_StrDefs = Filter(ResourcePage::StringDefs);
    Src_Defs = Filter(ResourcePage::ConstDefs);
    PageControl1->addTab(Obj, QStringLiteral("Objects"));
    PageControl1->addTab(Vars, QStringLiteral("Variables"));
    PageControl1->addTab(StrgDefs, QStringLiteral("String Defs"));
    PageControl1->addTab(ConstDefs, QStringLiteral("Const Defs"));
    connect(PageControl1, &QTabWidget::currentChanged, this, &TObj_Sel::PageControl1Change);

    // The element index sits below the objects list.
    Label1 = Named(new QLabel(QStringLiteral("Index:"), Obj), "Label1");
    Edit1 = Named(new QLineEdit(Obj), "Edit1");
    Edit1->setMaxLength(kIndexLength);
    Edit1->setToolTip(QStringLiteral("Element of an array of objects (the names in italics)"));
    Edit1->setMaximumWidth(70);
    auto* index = new QHBoxLayout;
    index->addWidget(Label1);
    index->addWidget(Edit1);
    index->addStretch();
    // The cast depends on BuildPage giving every sheet a QVBoxLayout.
    static_cast<QVBoxLayout*>(Obj->layout())->addLayout(index);

    Panel2 = Named(new QWidget(this), "Panel2");
    Button1 = Button(QStringLiteral("&Print"), "Button1", Panel2);
    Button2 = Button(QStringLiteral("&Set (:=)"), "Button2", Panel2);
    Button3 = Button(QStringLiteral("Set &0 (:=0)"), "Button3", Panel2);
    connect(Button1, &QPushButton::clicked, this, &TObj_Sel::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TObj_Sel::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TObj_Sel::Button3Click);
    auto* buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(Panel2);
}

QWidget* TObj_Sel::BuildPage(ResourcePage page, const char* pageName, const char* listName, const char* filterName)
{
    // The sheet is created without a parent; addTab later gives it the tab widget as its parent.
    auto* sheet = Named(new QWidget, pageName);
    QLineEdit* filter = Named(new QLineEdit(sheet), filterName);
    filter->setToolTip(kFilterHint);
    filter->setPlaceholderText(kFilterHint);
    QListWidget* list = Named(new QListWidget(sheet), listName);
    m_lists[size_t(page)] = list;
    m_filters[size_t(page)] = filter;
    // Each lambda captures its page, so one pair of handlers serves all four filter edits.
    connect(filter, &QLineEdit::returnPressed, this, [this, page] { FilterKeyPress(page); });
    connect(filter, &QLineEdit::textChanged, this, [this, page] { FilterChange(page); });
    // Inserisci reads the list of the page that ResourceKind names, not necessarily the list that
    // was clicked. PageControl1Change keeps ResourceKind in step with the tab in front.
    connect(list, &QListWidget::itemDoubleClicked, this, &TObj_Sel::Inserisci);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(filter);
    layout->addWidget(list);
    return sheet;
}

void TObj_Sel::showEvent(QShowEvent* event)
{
    // Inizializza runs before the base showEvent, so the lists are up to date when the window
    // appears.
    Inizializza();
    ShownWindow::showEvent(event);
}

void TObj_Sel::Inizializza()
{
    EnsureContents();
    // The names are reloaded only when ResourcesChanged is 1, and the flag is reset to 0 at the
    // end. Any other value keeps the names already cached in m_sources.
    if (ResourcesChanged == 1) {
        for (ResourcePage page : kPages) {
            m_sources[size_t(page)] = ResourceNames(page);
            List(page)->clear();
        }
        for (ResourcePage page : kPages)
            ApplyFilter(page);
        // The lists are filled before WidenForNames runs, so the width is measured on the names as
        // currently filtered.
        WidenForNames();
        PlaceAtRightEdge();
        PageControl1Change();
        ResourcesChanged = 0;
    }
    // The filters are applied on every show. After a reload this means each page is filled twice.
    for (ResourcePage page : kPages)
        ApplyFilter(page);
}

void TObj_Sel::WidenForNames()
{
    // As wide as the longest name of any page (within the screen), so that no
    // list cuts its names.
    if (layout())
        layout()->activate();
    int widest = 0;
    for (ResourcePage page : kPages) {
        const QListWidget* list = List(page);
        widest = std::max(widest, list->sizeHintForColumn(0) + 2 * list->frameWidth()
                                      + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }
    // extra is the space around a list. For example, a window 380 wide with a list 350 wide gives
    // 30, and if the widest name needs 400 the window asks for 430, capped at the screen width.
    // The window only ever grows here.
    const int extra = width() - ListResObj->width();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen there is no cap, so limit equals the wanted width.
    const int limit = screen ? screen->availableGeometry().width() : widest + extra;
    const int wanted = std::min(limit, widest + extra);
    if (wanted > width())
        resize(wanted, height());
}

void TObj_Sel::PlaceAtRightEdge()
{
    PlaceAtScreenEdges(this, Qt::RightEdge);
}

void TObj_Sel::PageControl1Change()
{
    EnsureContents();
    // currentIndex is -1 when there are no tabs; clamping it to 0 selects Objects.
    const ResourcePage page = kPages[std::max(0, PageControl1->currentIndex())];
    ResourceKind = ResourceKindOf(page);
    // The Set and Set 0 buttons are hidden only while Const Defs is in front.
    const bool setButtons = page != ResourcePage::ConstDefs;
    Button2->setVisible(setButtons);
    Button3->setVisible(setButtons);
}

void TObj_Sel::ApplyFilter(ResourcePage page)
{
    QListWidget* list = List(page);
    list->clear();
    // clear() drops the items' fonts and tips, so the array objects are marked again after every
    // fill.
    list->addItems(FilterNames(m_sources[size_t(page)], Filter(page)->text()));
    if (page == ResourcePage::Objects)
        MarkIndexedObjects(list);
}

void TObj_Sel::MarkIndexedObjects(QListWidget* list)
{
    // An array of objects names nothing without its element: shown in
    // italics, and its tip says where the element goes.
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // The name is converted to a std::string for the compiler's lookup functions.
        if (!SystemObjectNeedsIndex(item->text().toStdString()))
            continue;
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
        item->setToolTip(QStringLiteral("An array of objects: type one of its elements (%1) in Index:")
                             .arg(QString::fromStdString(SystemObjectElementsText(item->text().toStdString()))));
    }
}

void TObj_Sel::FilterKeyPress(ResourcePage page) { ApplyFilter(page); }

void TObj_Sel::FilterChange(ResourcePage page)
{
    // If the check fails, the list keeps its old contents until Enter is pressed.
    if (FilterAppliesWhileTyping(Filter(page)->text()))
        ApplyFilter(page);
}

bool TObj_Sel::SelectedName(QString& name, int& index) const
{
    const ResourcePage page = ResourcePageOf(ResourceKind);
    const QListWidget* list = List(page);
    QListWidgetItem* item = list->currentItem();
    // The current item can outlive the selection, so an item that is current but not selected
    // counts as no pick.
    if (!item || !item->isSelected())
        return false;
    // The index is the row in the filtered list, not the name's position in m_sources.
    index = list->row(item);
    // PickedName combines the selected entry with whatever is in the index field.
    name = PickedName(page, item->text(), Edit1->text());
    return true;
}

void TObj_Sel::Inserisci()
{
    QString name;
    int index = -1;
    if (!SelectedName(name, index))
        return;
    // CodeToInsert and ResourceIndex are set before Deliver so that the watch list path, which
    // only calls accept, can read them. The three buttons do not set them.
    CodeToInsert = name;
    ResourceIndex = index;
    Deliver(RoutePick(name));
}

void TObj_Sel::Button1Click()
{
    QString name;
    int index = -1;
    if (SelectedName(name, index))
        Deliver(RouteStatement(PickStatement::Print, name));
}

void TObj_Sel::Button2Click()
{
    QString name;
    int index = -1;
    if (SelectedName(name, index))
        Deliver(RouteStatement(PickStatement::Set, name));
}

void TObj_Sel::Button3Click()
{
    QString name;
    int index = -1;
    if (SelectedName(name, index))
        Deliver(RouteStatement(PickStatement::SetZero, name));
}

void TObj_Sel::Deliver(const PickRoute& route)
{
    switch (route.Target) {
    case PickTarget::WatchList: accept(); break; // the add command reads CodeToInsert
    case PickTarget::Editor: InsertIntoActiveEditor(route.Text); break;
    case PickTarget::CommandLineAppend:
    case PickTarget::CommandLineReplace: DeliverToCommandLine(route); break;
    }
}

void TObj_Sel::BeginWatchAdd()
{
    EnsureContents();
    // The Const Defs tab is hidden but not removed, so its index and the kPages lookup stay valid.
    // If it was in front, Objects is brought forward and ResourceKind is set to match.
    hide();
    Panel2->hide();
    const int constDefs = PageControl1->indexOf(ConstDefs);
    if (PageControl1->currentIndex() == constDefs) {
        PageControl1->setCurrentWidget(Obj);
        ResourceKind = kResourceKindObjects;
    }
    PageControl1->setTabVisible(constDefs, false);
}

void TObj_Sel::EndWatchAdd()
{
    EnsureContents();
    Panel2->show();
    // The tab that was in front before BeginWatchAdd is not restored.
    PageControl1->setTabVisible(PageControl1->indexOf(ConstDefs), true);
}
