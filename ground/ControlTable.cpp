/*
 * Describes each control of the main window as one row of kind, caption, position and size, and
 * builds three lists from the identifiers: the Tab order, the digest-kind option group and the
 * field-to-label pairs. Rows stand in identifier order, 0 to 15, so a lookup by identifier needs
 * no search, and a new control's row must sit at its identifier's index. Every rectangle fits the
 * 320 by 191 client area: the lowest, the option buttons at y 170 with height 20, end at 190.
 */
#include "ground/ControlTable.h"
#include "ground/Texts.h"

using enum ControlKind;

// One row per control; the end-to-end tests read the places from these rows.
// clang-format off
const std::array<ControlSpec, ControlCount> ControlTable = {{
    {InputArea, "InputArea", RichEdit, "", 60, 10, 250, 80, NoExtraStyle},
    {InputLabel, "InputLabel", Label, InputLabelText, 10, 15, 50, 20, NoExtraStyle},
    {ClearButton, "ClearButton", PushButton, ClearButtonText, 10, 50, 45, 20, NoExtraStyle},
    {HashLabel, "HashLabel", Label, HashLabelText, 14, 100, 50, 20, NoExtraStyle},
    {HashField, "HashField", SingleLineEdit, DropHint, 60, 95, 250, 20, ReadOnly},
    {PickFileButton, "PickFileButton", PushButton, PickFileButtonText, 10, 145, 100, 20, DefaultButton},
    {HomePageButton, "HomePageButton", PushButton, HomePageButtonText, 180, 145, 60, 20, NoExtraStyle},
    {SaveButton, "SaveButton", PushButton, SaveButtonText, 250, 145, 60, 20, NoExtraStyle},
    {KindLabel, "KindLabel", Label, KindLabelText, 14, 174, 60, 15, NoExtraStyle},
    {Md5Option, "Md5Option", OptionButton, "MD5", 80, 170, 45, 20, GroupStart},
    {Sha1Option, "Sha1Option", OptionButton, "SHA1", 135, 170, 45, 20, NoExtraStyle},
    {Crc32Option, "Crc32Option", OptionButton, "CRC32", 190, 170, 45, 20, NoExtraStyle},
    {ReferenceLabel, "ReferenceLabel", Label, ReferenceLabelText, 14, 125, 50, 20, NoExtraStyle},
    {ReferenceField, "ReferenceField", SingleLineEdit, "", 60, 120, 250, 20, NoExtraStyle},
    {CompareButton, "CompareButton", PushButton, CompareButtonText, 120, 145, 50, 20, NoExtraStyle},
    {Sha256Option, "Sha256Option", OptionButton, "SHA256", 245, 170, 60, 20, NoExtraStyle},
}};
// clang-format on

constinit const std::array<ControlId, 12> FocusOrder = {
    InputArea, ClearButton, HashField,   PickFileButton, HomePageButton, SaveButton,
    Md5Option, Sha1Option,  Crc32Option, Sha256Option,   ReferenceField, CompareButton,
};

// Md5Option, first here, carries GroupStart in its row, and this order follows their left edges:
// 80, 135, 190, 245.
constinit const std::array<ControlId, 4> KindOptions = {Md5Option, Sha1Option, Crc32Option,
                                                        Sha256Option};

constinit const std::array<FieldLabel, 3> FieldLabels = {{
    {InputArea, InputLabel},
    {HashField, HashLabel},
    {ReferenceField, ReferenceLabel},
}};
