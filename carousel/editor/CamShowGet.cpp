// The carousel window's controls and the parameter record: show and take.
// The shared control binding walks the plain rows; the words that several
// controls share and the grids are taken here.
#include "carousel/editor/CAM_Editor1.h"

#include "carousel/editor/CamBinding.h"
#include "carousel/params/CamEncodings.h"
#include "carousel/params/CamParams.h"
#include "platform/ControlBinding.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include <map>

namespace {

void SetCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (!grid->item(row, column))
        grid->setItem(row, column, new QTableWidgetItem);
    grid->item(row, column)->setText(text);
}

QString CellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

int ComboFit(const QComboBox* combo, int index)
{
    return index >= 0 && index < combo->count() ? index : -1;
}

} // namespace

void TCAM_Editor::BuildBinding()
{
    m_binding = new ControlBinding(this, CamParamsLayout(), CamSharedBindingRows(), this);
    m_binding->SetInvalidText([this](const Binding& row, const RecordField& f) {
        const auto* edit = Find<QLineEdit>(row.control.toLatin1().constData());
        return InvalidValueText(row.label.isEmpty() ? QString::fromLatin1(f.name.data(), int(f.name.size())) : row.label,
                                edit ? edit->text() : QString(), row.hasRange ? row.min : f.Lowest(),
                                row.hasRange ? row.max : f.Highest());
    });
}

void TCAM_Editor::ShowCamParams()
{
    const CamParamsRecord& r = CamParams;
    m_binding->Show(r);
    Find<QLineEdit>("CAM_PLATES_NR")->setText(QString::number(CAM_NUM_PLATES->value()));
    for (const CamBinding& b : CamBindings()) {
        if (CamBindingIsShared(b))
            continue;
        QWidget* w = Control(QString::fromLatin1(b.spec->name));
        const QSignalBlocker block(w);
        const int32_t word = r.Word(b.offset);
        auto* combo = qobject_cast<QComboBox*>(w);
        auto* box = qobject_cast<QCheckBox*>(w);
        switch (b.conv) {
        case CamConv::S16: static_cast<QLineEdit*>(w)->setText(QString::number(int16_t(word))); break;
        case CamConv::Octet:
            static_cast<QLineEdit*>(w)->setText(QString::number(AddressOctets(word)[size_t(3 - b.arg)]));
            break;
        case CamConv::Check: box->setChecked(word != 0); break;
        case CamConv::Homing:
            if (box)
                box->setChecked(HomingEnabled(word));
            else
                combo->setCurrentIndex(ComboFit(combo, HomingOffsetType(word)));
            break;
        case CamConv::Vision:
            if (box)
                box->setChecked(VisionEnabled(word));
            else
                combo->setCurrentIndex(ComboFit(combo, w->objectName() == QLatin1String("CAM_BOS_MANUF")
                                                           ? VisionManufacturer(word)
                                                           : VisionCheckType(word)));
            break;
        default: break;
        }
    }
    // Per-plate grids: a header row and a row per plate, cut to the plate count.
    SetGridRows(CAM_HOMING_OFFSETS, kCamPlates + 1);
    SetGridRows(CAM_NICK_FIND_ADJ, kCamPlates + 1);
    for (int i = 0; i < kCamPlates; ++i) {
        SetCell(CAM_HOMING_OFFSETS, i + 1, 1, QString::number(r.Get("CAM_HOMING_OFFSETS", i)));
        SetCell(CAM_NICK_FIND_ADJ, i + 1, 1, QString::number(r.Get("CAM_NICK_FIND_ADJ", i)));
    }
    SizeHomingOffsetGrid();
    CAM_NICK_FIND_ODD_ANGLESClick();
    SizeNickFindAdjGrid();
    for (int i = 0; i < kCamRotationRows; ++i) {
        SetCell(CAM_POSITIONS, i + 1, 1, QString::number(r.Get("CAM_ROT_START", i)));
        SetCell(CAM_POSITIONS, i + 1, 2, QString::number(r.Get("CAM_ROT_END", i)));
        SetCell(CAM_POSITIONS, i + 1, 3, QString::number(int16_t(r.Get("CAM_ROT_ANGLE", i))));
    }
    BuildCamGraph();

    CAM_PROD_SENSOR_ENABLEClick();
    CAM_ORIENTATION_ENABLEClick();
    CAM_ABS_ENC_ENABLEClick();
    CAM_HOMING_ENABLEClick();
    CAM_NICK_FIND_ENABLEClick();
    CAM_BOS_ENABLEClick();
    CAM_PLATE_ZUNA_CODEChange();
    CAM_PLATE_USE_FDBChange();
    CAM_PLATE_POWERCUT_ENABLEClick();
    CAM_NEW_CONFChange();
}

// Every typed value must be a whole number in its register's range; the first
// that is not is named and the command stops before anything changes.
bool TCAM_Editor::ValidateControls()
{
    if (!m_binding->Validate())
        return false;
    const auto refuse = [](const QString& what, const QString& text, int64_t min, int64_t max) {
        ShowMessage(InvalidValueText(what, text, min, max), kCaptionError, MsgIcon::Error);
        return false;
    };
    for (const CamBinding& b : CamBindings()) {
        if (b.conv != CamConv::S16 && b.conv != CamConv::Octet)
            continue;
        const QString text = Find<QLineEdit>(b.spec->name)->text();
        const auto value = ParseWholeNumber(text);
        if (!value || *value < b.min || *value > b.max)
            return refuse(CamControlLabel(*b.spec), text, b.min, b.max);
    }
    int64_t min = 0, max = 0;
    CamWordRange(CamFieldOffset("CAM_HOMING_OFFSETS"), min, max);
    const struct {
        QTableWidget* grid;
        int rows;
        int columns;
        const char* what;
    } grids[] = {
        {CAM_HOMING_OFFSETS, CAM_HOMING_OFFSETS->rowCount() - 1, 1, "Homing Offsets: plate %1"},
        {CAM_NICK_FIND_ADJ, CAM_NICK_FIND_ADJ->rowCount() - 1, 1, "Nick Find Adjust: plate %1"},
        {CAM_POSITIONS, kCamRotationRows, 3, "CAM Rotations: position %1, column %2"},
    };
    for (const auto& g : grids)
        for (int row = 1; row <= g.rows; ++row)
            for (int column = 1; column <= g.columns; ++column) {
                const QString text = CellText(g.grid, row, column);
                const auto value = ParseWholeNumber(text);
                if (!value || *value < min || *value > max)
                    return refuse(QString::fromLatin1(g.what).arg(row).arg(column), text, min, max);
            }
    return true;
}

bool TCAM_Editor::GetCamParams()
{
    if (!ValidateControls())
        return false;
    const CamParamsRecord old = CamParams;
    CamParamsRecord r = CamParams;
    m_binding->Gather(r);
    std::map<int, std::array<int, 4>> addresses;
    bool homingOn = false, visionOn = false;
    int homingType = -1, visionCheck = -1, visionManuf = -1;
    for (const CamBinding& b : CamBindings()) {
        if (CamBindingIsShared(b))
            continue;
        QWidget* w = Control(QString::fromLatin1(b.spec->name));
        auto* combo = qobject_cast<QComboBox*>(w);
        auto* box = qobject_cast<QCheckBox*>(w);
        switch (b.conv) {
        case CamConv::S16:
            r.SetWord(b.offset, int32_t(*ParseWholeNumber(static_cast<QLineEdit*>(w)->text())));
            break;
        case CamConv::Octet:
            if (!addresses.count(b.offset))
                addresses[b.offset] = AddressOctets(old.Word(b.offset));
            addresses[b.offset][size_t(3 - b.arg)] = int(*ParseWholeNumber(static_cast<QLineEdit*>(w)->text()));
            break;
        case CamConv::Check: r.SetWord(b.offset, box->isChecked() ? 1 : 0); break;
        case CamConv::Homing:
            if (box)
                homingOn = box->isChecked();
            else
                homingType = combo->currentIndex();
            break;
        case CamConv::Vision:
            if (box)
                visionOn = box->isChecked();
            else if (w->objectName() == QLatin1String("CAM_BOS_MANUF"))
                visionManuf = combo->currentIndex();
            else
                visionCheck = combo->currentIndex();
            break;
        default: break;
        }
    }
    // A combo showing no choice keeps the part of the word it stands for.
    const int32_t homing = old.Get("CAM_HOMING_ENABLE");
    r.Set("CAM_HOMING_ENABLE", HomingWord(homingOn, homingType >= 0 ? homingType : HomingOffsetType(homing)));
    const int32_t vision = old.Get("CAM_BOS_ENABLE");
    r.Set("CAM_BOS_ENABLE", VisionWord(visionOn, visionCheck >= 0 ? visionCheck : VisionCheckType(vision),
                                       visionManuf >= 0 ? visionManuf : VisionManufacturer(vision)));

    for (int i = 0; i + 1 < CAM_HOMING_OFFSETS->rowCount() && i < kCamPlates; ++i)
        r.Set("CAM_HOMING_OFFSETS", *ParseWholeNumber(CellText(CAM_HOMING_OFFSETS, i + 1, 1)), i);
    for (int i = 0; i + 1 < CAM_NICK_FIND_ADJ->rowCount() && i < kCamPlates; ++i)
        r.Set("CAM_NICK_FIND_ADJ", *ParseWholeNumber(CellText(CAM_NICK_FIND_ADJ, i + 1, 1)), i);
    const char* const columns[] = {"CAM_ROT_START", "CAM_ROT_END", "CAM_ROT_ANGLE"};
    for (int i = 0; i < kCamRotationRows; ++i)
        for (int c = 0; c < 3; ++c)
            r.Set(columns[c], *ParseWholeNumber(CellText(CAM_POSITIONS, i + 1, c + 1)), i);
    for (const auto& [offset, octets] : addresses)
        r.SetWord(offset, AddressWord(octets));
    CamParams = r;
    return true;
}
