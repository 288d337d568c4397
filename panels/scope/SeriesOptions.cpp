/*
 * Describes the 20-byte record behind one series' options dialog and converts it to and from an
 * FdbSeriesConfig. The record has four one-byte check fields at offsets 0..3 and two eight-byte
 * reals at offsets 4 and 12. SeriesOptionsRecord fills a record image from a config, and
 * SeriesOptionsFrom decodes one back.
 */
#include "panels/scope/SeriesOptions.h"

#include "panels/scope/ScopeView.h"

namespace {

using K = ControlKind;

// Each check box maps to one byte; reading back treats any nonzero byte as checked.
ParamRow Box(std::string_view name, int offset, const char* control, const char* caption)
{
    return param::Field(field::U8(name, offset)).Control(K::Check, control).Caption(caption);
}

} // namespace

const ParamTable& SeriesOptionsTable()
{
    static const ParamTable table("SeriesOptions", 20, {
        Box("Visible", 0, "CheckBox1", "Visible"),
        Box("AxisVisible", 1, "CheckBox2", "Axis Visible"),
        Box("Stairs", 2, "CheckBox3", "Stairs"),
        Box("AutoscaleY", 3, "CheckBox4", "Autoscale Y"),
        param::Field(field::F64("YMin", 4)).Control(K::Edit, "Edit1").Caption("Y Min Value:").View(view::Real(3)),
        param::Field(field::F64("YMax", 12)).Control(K::Edit, "Edit2").Caption("Y Max Value:").View(view::Real(3)),
    });
    return table;
}

RecordImage SeriesOptionsRecord(const FdbSeriesConfig& options)
{
    RecordImage r(SeriesOptionsTable().Layout());
    r.Set("Visible", options.active);
    r.Set("AxisVisible", options.axisVisible);
    r.Set("Stairs", options.stairs);
    r.Set("AutoscaleY", options.axisAutomatic);
    // The limits go in at full double precision; only reading them back rounds them.
    r.SetReal("YMin", options.minimum);
    r.SetReal("YMax", options.maximum);
    return r;
}

FdbSeriesConfig SeriesOptionsFrom(const RecordImage& record)
{
    FdbSeriesConfig o;
    o.active = record.Get("Visible") != 0;
    o.axisVisible = record.Get("AxisVisible") != 0;
    o.stairs = record.Get("Stairs") != 0;
    o.axisAutomatic = record.Get("AutoscaleY") != 0;
    // Both limits are rounded before their order is checked. So two limits that differ only beyond
    // single precision become equal, and the minimum is pushed to maximum - 0.001.
    const AxisRange range = OptionsLimits(RoundToSingle(record.Real("YMin")), RoundToSingle(record.Real("YMax")));
    o.minimum = range.minimum;
    o.maximum = range.maximum;
    return o;
}
