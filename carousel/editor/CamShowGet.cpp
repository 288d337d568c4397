// The carousel window's controls and the parameter record: show and take.
#include "carousel/editor/CAM_Editor1.h"

#include "carousel/editor/CamBinding.h"
#include "carousel/params/CamEncodings.h"
#include "carousel/params/CamParams.h"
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

QString CaptionOf(const CamControlSpec& spec)
{
    QString caption = QString::fromUtf8(spec.caption);
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    if (caption.isEmpty())
        return QString::fromLatin1(spec.name);
    return caption + QStringLiteral(" (") + QString::fromLatin1(spec.name) + QLatin1Char(')');
}

} // namespace

void TCAM_Editor::ShowCamParams()
{
    const CamParamsRecord& r = CamParams;
    m_unshown.clear();
    for (const CamBinding& b : CamBindings()) {
        QWidget* w = Control(QString::fromLatin1(b.spec->name));
        const QSignalBlocker block(w);
        const int32_t word = r.Word(b.offset);
        switch (b.conv) {
        case CamConv::Decimal: static_cast<QLineEdit*>(w)->setText(QString::number(word)); break;
        case CamConv::S16: static_cast<QLineEdit*>(w)->setText(QString::number(int16_t(word))); break;
        case CamConv::Octet:
            static_cast<QLineEdit*>(w)->setText(QString::number(AddressOctets(word)[size_t(3 - b.arg)]));
            break;
        case CamConv::Check: static_cast<QCheckBox*>(w)->setChecked(word != 0); break;
        case CamConv::Bit: static_cast<QCheckBox*>(w)->setChecked(WordBit(word, b.arg)); break;
        case CamConv::Combo: {
            auto* combo = static_cast<QComboBox*>(w);
            const bool fits = word >= 0 && word < combo->count();
            combo->setCurrentIndex(fits ? word : -1);
            if (!fits)
                m_unshown.insert(w->objectName());
            break;
        }
        case CamConv::Plates: {
            auto* spin = static_cast<QSpinBox*>(w);
            const bool fits = word >= 1 && word <= kCamPlates;
            spin->setValue(fits ? word : spin->minimum());
            if (!fits)
                m_unshown.insert(w->objectName());
            Find<QLineEdit>("CAM_PLATES_NR")->setText(QString::number(spin->value()));
            break;
        }
        case CamConv::Homing: {
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
                box->setChecked(HomingEnabled(word));
            } else {
                auto* combo = static_cast<QComboBox*>(w);
                const int type = HomingOffsetType(word);
                combo->setCurrentIndex(type < combo->count() ? type : -1);
            }
            break;
        }
        case CamConv::Vision: {
            if (auto* box = qobject_cast<QCheckBox*>(w)) {
                box->setChecked(VisionEnabled(word));
            } else {
                auto* combo = static_cast<QComboBox*>(w);
                const int index = w->objectName() == QLatin1String("CAM_BOS_MANUF") ? VisionManufacturer(word)
                                                                                    : VisionCheckType(word);
                combo->setCurrentIndex(index < combo->count() ? index : -1);
            }
            break;
        }
        }
    }
    // Per-plate grids: a header row and a row per plate, cut to the plate count.
    SetGridRows(CAM_HOMING_OFFSETS, kCamPlates + 1);
    SetGridRows(CAM_NICK_FIND_ADJ, kCamPlates + 1);
    for (int i = 0; i < kCamPlates; ++i) {
        SetCell(CAM_HOMING_OFFSETS, i + 1, 1, QString::number(r.Word(CamFieldOffset("CAM_HOMING_OFFSETS", i))));
        SetCell(CAM_NICK_FIND_ADJ, i + 1, 1, QString::number(r.Word(CamFieldOffset("CAM_NICK_FIND_ADJ", i))));
    }
    SizeHomingOffsetGrid();
    CAM_NICK_FIND_ODD_ANGLESClick();
    SizeNickFindAdjGrid();
    for (int i = 0; i < kCamRotationRows; ++i) {
        SetCell(CAM_POSITIONS, i + 1, 1, QString::number(r.Word(CamFieldOffset("CAM_ROT_START", i))));
        SetCell(CAM_POSITIONS, i + 1, 2, QString::number(r.Word(CamFieldOffset("CAM_ROT_END", i))));
        SetCell(CAM_POSITIONS, i + 1, 3, QString::number(int16_t(r.Word(CamFieldOffset("CAM_ROT_ANGLE", i)))));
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
    const auto refuse = [](const QString& what, const QString& text, int64_t min, int64_t max) {
        ShowMessage(InvalidValueText(what, text, min, max), kCaptionError, MsgIcon::Error);
        return false;
    };
    for (const CamBinding& b : CamBindings()) {
        if (b.conv != CamConv::Decimal && b.conv != CamConv::S16 && b.conv != CamConv::Octet)
            continue;
        const QString text = Find<QLineEdit>(b.spec->name)->text();
        const auto value = ParseWholeNumber(text);
        if (!value || *value < b.min || *value > b.max)
            return refuse(CaptionOf(*b.spec), text, b.min, b.max);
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
    CamParamsRecord r = CamParams;
    const CamParamsRecord old = CamParams;
    // Words rebuilt from their boxes: bits without a box become 0.
    std::map<int, int32_t> bitWords;
    std::map<int, std::array<int, 4>> addresses;
    bool homingOn = false, visionOn = false;
    int homingType = -2, visionCheck = -2, visionManuf = -2;
    for (const CamBinding& b : CamBindings()) {
        QWidget* w = Control(QString::fromLatin1(b.spec->name));
        const bool kept = m_unshown.contains(w->objectName());
        switch (b.conv) {
        case CamConv::Decimal:
        case CamConv::S16:
            r.SetWord(b.offset, int32_t(*ParseWholeNumber(static_cast<QLineEdit*>(w)->text())));
            break;
        case CamConv::Octet:
            if (!addresses.count(b.offset))
                addresses[b.offset] = AddressOctets(old.Word(b.offset));
            addresses[b.offset][size_t(3 - b.arg)] = int(*ParseWholeNumber(static_cast<QLineEdit*>(w)->text()));
            break;
        case CamConv::Check: r.SetWord(b.offset, static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0); break;
        case CamConv::Bit:
            bitWords[b.offset] = WithWordBit(bitWords[b.offset], b.arg, static_cast<QCheckBox*>(w)->isChecked());
            break;
        case CamConv::Combo: {
            const int index = static_cast<QComboBox*>(w)->currentIndex();
            if (index >= 0 && !kept)
                r.SetWord(b.offset, index);
            break;
        }
        case CamConv::Plates:
            if (!kept)
                r.SetWord(b.offset, static_cast<QSpinBox*>(w)->value());
            break;
        case CamConv::Homing:
            if (auto* box = qobject_cast<QCheckBox*>(w))
                homingOn = box->isChecked();
            else
                homingType = static_cast<QComboBox*>(w)->currentIndex();
            break;
        case CamConv::Vision:
            if (auto* box = qobject_cast<QCheckBox*>(w))
                visionOn = box->isChecked();
            else if (w->objectName() == QLatin1String("CAM_BOS_MANUF"))
                visionManuf = static_cast<QComboBox*>(w)->currentIndex();
            else
                visionCheck = static_cast<QComboBox*>(w)->currentIndex();
            break;
        }
    }
    for (const auto& [offset, word] : bitWords)
        r.SetWord(offset, word);
    // A combo showing no choice keeps the part of the word it stands for.
    const int homingOffset = CamFieldOffset("CAM_HOMING_ENABLE");
    if (homingType < 0)
        homingType = HomingOffsetType(old.Word(homingOffset));
    r.SetWord(homingOffset, HomingWord(homingOn, homingType));
    const int visionOffset = CamFieldOffset("CAM_BOS_ENABLE");
    if (visionCheck < 0)
        visionCheck = VisionCheckType(old.Word(visionOffset));
    if (visionManuf < 0)
        visionManuf = VisionManufacturer(old.Word(visionOffset));
    r.SetWord(visionOffset, VisionWord(visionOn, visionCheck, visionManuf));

    for (int i = 0; i + 1 < CAM_HOMING_OFFSETS->rowCount() && i < kCamPlates; ++i)
        r.SetWord(CamFieldOffset("CAM_HOMING_OFFSETS", i), int32_t(*ParseWholeNumber(CellText(CAM_HOMING_OFFSETS, i + 1, 1))));
    for (int i = 0; i + 1 < CAM_NICK_FIND_ADJ->rowCount() && i < kCamPlates; ++i)
        r.SetWord(CamFieldOffset("CAM_NICK_FIND_ADJ", i), int32_t(*ParseWholeNumber(CellText(CAM_NICK_FIND_ADJ, i + 1, 1))));
    for (int i = 0; i < kCamRotationRows; ++i) {
        r.SetWord(CamFieldOffset("CAM_ROT_START", i), int32_t(*ParseWholeNumber(CellText(CAM_POSITIONS, i + 1, 1))));
        r.SetWord(CamFieldOffset("CAM_ROT_END", i), int32_t(*ParseWholeNumber(CellText(CAM_POSITIONS, i + 1, 2))));
        r.SetWord(CamFieldOffset("CAM_ROT_ANGLE", i), int32_t(*ParseWholeNumber(CellText(CAM_POSITIONS, i + 1, 3))));
    }
    for (const auto& [offset, octets] : addresses)
        r.SetWord(offset, AddressWord(octets));
    CamParams = r;
    return true;
}
