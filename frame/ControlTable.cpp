/*
 * Lists every control of the main window with its identifier, name, kind, initial text, four
 * layout numbers and extra style, together with the focus order and the window title.
 */
#include "frame/ControlTable.h"
#include "frame/Texts.h"

using enum ControlKind;

// constinit makes these tables constant-initialised, so code that runs during static
// initialisation already sees them. HashField starts out showing DropHint, which
// DecideReferenceOutcome treats like an empty field, so comparing before any digest gives no
// message.
constinit const std::array<ControlSpec, ControlCount> ControlTable = {{
    {InputArea, "InputArea", RichEdit, "", 60, 10, 250, 80, NoExtraStyle},
    {InputLabel, "InputLabel", Label, "字符串：", 10, 15, 50, 20, NoExtraStyle},
    {ClearButton, "ClearButton", PushButton, "清空", 10, 50, 45, 20, NoExtraStyle},
    {HashLabel, "HashLabel", Label, "哈希值：", 14, 100, 50, 20, NoExtraStyle},
    {HashField, "HashField", SingleLineEdit, DropHint, 60, 95, 250, 20, ReadOnly},
    {PickFileButton, "PickFileButton", PushButton, "计算文件哈希值", 10, 145, 100, 20, DefaultButton},
    {HomePageButton, "HomePageButton", PushButton, "检测新版", 180, 145, 60, 20, NoExtraStyle},
    {SaveButton, "SaveButton", PushButton, "保存信息", 250, 145, 60, 20, NoExtraStyle},
    {KindLabel, "KindLabel", Label, "计算类型：", 14, 174, 60, 15, NoExtraStyle},
    {Md5Option, "Md5Option", OptionButton, "MD5", 80, 170, 45, 20, GroupStart},
    {Sha1Option, "Sha1Option", OptionButton, "SHA1", 135, 170, 45, 20, NoExtraStyle},
    {Crc32Option, "Crc32Option", OptionButton, "CRC32", 190, 170, 45, 20, NoExtraStyle},
    {ReferenceLabel, "ReferenceLabel", Label, "参照值：", 14, 125, 50, 20, NoExtraStyle},
    {ReferenceField, "ReferenceField", SingleLineEdit, "", 60, 120, 250, 20, NoExtraStyle},
    {CompareButton, "CompareButton", PushButton, "比较", 120, 145, 50, 20, NoExtraStyle},
}};

// Eleven of the fifteen controls, with the four labels left out.
constinit const std::array<ControlId, 11> FocusOrder = {
    InputArea,  ClearButton, HashField,   PickFileButton, HomePageButton, SaveButton,
    Md5Option,  Sha1Option,  Crc32Option, ReferenceField, CompareButton,
};

constinit const std::string_view MainWindowTitle = "Velorin哈希值计算工具1.7";
