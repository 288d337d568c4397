#pragma once
#include <string_view>
#include <vector>

// The parameter controls of the carousel window, one row each: where it sits,
// what kind of control it is, its component name, caption, unit and items,
// taken from the parameter table (carousel/params/CamParamTable.h). The window
// builds its pages from these rows; the table binds them to the record
// (CamBinding.h).
enum class CamCtl {
    Edit,    // decimal edit
    EditS16, // decimal edit showing the low 16 bits as a signed number
    Combo,   // item index
    Check,   // ticked = non-zero
    Plates,  // the plate-count up-down (1..30) with its edit CAM_PLATES_NR
    Octet,   // one octet of a network address
    Free,    // an edit bound to no field
};

struct CamControlSpec {
    const char* place;   // the panel it sits on (see CamPlaces)
    CamCtl kind;
    const char* name;    // component name
    const char* caption; // its label ("" for a check box: the caption is on the box)
    const char* unit;    // unit label, "@" for the angle unit, "" for none
    const char* items;   // combo items, separated by "|"
};

const std::vector<CamControlSpec>& CamControlSpecs();

// The controls (grids among them) that the enable box of that name shows and
// hides, in table order: the rows that name it as the box they are shown by.
std::vector<const char*> CamControlsShownBy(std::string_view box);

// Panels of the pages, by key, in the order the window builds them: the key,
// the page (index of PageControl1), the sub-page caption ("" for the page's
// own area) and the group box caption ("" for none).
struct CamPlace {
    const char* key;
    int page;
    const char* subPage;
    const char* group;
    const char* groupName; // component name of the group box, "" for none
};
const std::vector<CamPlace>& CamPlaces();

// The unit of an edit whose label follows the angle unit flag.
constexpr const char* kCamAngleUnitMark = "@";
// The angle edits whose unit follows the angle unit flag: those whose unit is
// the mark, in table order.
const std::vector<const char*>& CamAngleEdits();
