/*
 * Builds the carousel window's control rows, panels and angle-edit list, mostly from the parameter
 * table's rows that have a control. CamControlSpecs, CamPlaces and CamAngleEdits fill a
 * function-local static on their first call and return it after that. CamAngleEdits is built from
 * CamControlSpecs, so it shares that list's row order and its exclusion of grids.
 * CamControlsShownBy scans the table again on every call and does include grids. CamPlaces is a
 * fixed list plus generated dispenser panels, whose strings Keep holds for the rest of the run.
 */
#include "carousel/editor/CamControlTable.h"

#include "carousel/params/CamParamTable.h"

#include <deque>
#include <string>
#include <string_view>

namespace {

// Strings that the generated rows point at, alive for the whole run.
const char* Keep(std::string text)
{
    // A deque keeps the addresses of its existing elements on push_back, so the c_str pointers
    // handed out earlier stay valid as more strings are added. Nothing is ever removed.
    static std::deque<std::string> kept;
    kept.push_back(std::move(text));
    return kept.back().c_str();
}

CamCtl KindOf(const ParamRow& r)
{
    // The control kind is checked first, so a Combo, Check or UpDown row gets that kind whatever
    // its field or view is. UpDown becomes Plates.
    switch (r.control.kind) {
    case ControlKind::Combo: return CamCtl::Combo;
    case ControlKind::Check: return CamCtl::Check;
    case ControlKind::UpDown: return CamCtl::Plates;
    default: break;
    }
    // Only the other kinds reach this point. A row with no field name is Free, and after that the
    // view picks EditS16 or Octet, with Edit as the fallback.
    if (r.field.name.empty())
        return CamCtl::Free;
    if (r.view.kind == ViewKind::Low16Signed)
        return CamCtl::EditS16;
    if (r.view.kind == ViewKind::Bits)
        return CamCtl::Octet;
    return CamCtl::Edit;
}

} // namespace

const std::vector<CamControlSpec>& CamControlSpecs()
{
    static const std::vector<CamControlSpec> specs = [] {
        std::vector<CamControlSpec> all;
        // Grid rows are left out here but kept by CamControlsShownBy.
        for (const ParamRow& r : CamParamTable().Rows())
            if (r.HasControl() && r.control.kind != ControlKind::Grid)
                all.push_back({r.control.place, KindOf(r), r.control.name, r.control.caption, r.control.unit, r.control.items});
        return all;
    }();
    return specs;
}

std::vector<const char*> CamControlsShownBy(std::string_view box)
{
    std::vector<const char*> names;
    for (const ParamRow& r : CamParamTable().Rows())
        if (r.HasControl() && r.control.shownBy == box)
            names.push_back(r.control.name);
    return names;
}

const std::vector<CamPlace>& CamPlaces()
{
    static const std::vector<CamPlace> places = [] {
        std::vector<CamPlace> all = {
            {"layout", 0, "", "Machine", ""},
            {"diagram", 0, "Diagram", "", ""},
            {"prod", 0, "Product Sensor", "", ""},
            {"orient", 0, "Orientation", "", ""},
            {"absenc", 0, "Absolute Encoder", "", ""},
            {"powercut", 0, "Plate Power Cut", "", ""},
            {"ip", 0, "IP Address", "", ""},
            {"homing", 1, "Homing", "", ""},
            {"nick", 1, "Nick Find", "", ""},
            {"vision", 1, "Vision", "", ""},
            {"plates", 2, "", "Plate Motor", ""},
            {"advfdb", 2, "", "Feedback Advanced Parameters", "CAM_ADV_FDB"},
            {"rotations", 3, "Rotations", "", ""},
            {"table", 3, "Table", "", ""},
            {"disp", 4, "", "Dispensers Common Parameters", ""},
        };
        // Each d adds two panels to page 4, for example "disp1" captioned "Dispenser #1" and
        // "disp1new" with the group "Advanced" named "GroupBoxD1New". That is ten entries before
        // "carparam".
        for (int d = 1; d <= 5; ++d) {
            const std::string n = std::to_string(d);
            all.push_back({Keep("disp" + n), 4, Keep("Dispenser #" + n), "", ""});
            all.push_back({Keep("disp" + n + "new"), 4, Keep("Dispenser #" + n), "Advanced",
                           Keep("GroupBoxD" + n + "New")});
        }
        all.push_back({"carparam", 4, "Carousel Param", "", ""});
        return all;
    }();
    return places;
}

const std::vector<const char*>& CamAngleEdits()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> all;
        for (const CamControlSpec& s : CamControlSpecs())
            if (std::string_view(s.unit) == kCamAngleUnitMark)
                all.push_back(s.name);
        return all;
    }();
    return names;
}
