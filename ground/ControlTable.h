#pragma once
// The sixteen controls of the main window: identifiers and how each is built.

#include <array>
#include <cstdint>
#include <string_view>

enum ControlId : int {
    InputArea = 0,
    InputLabel = 1,
    ClearButton = 2,
    HashLabel = 3,
    HashField = 4,
    PickFileButton = 5,
    HomePageButton = 6,
    SaveButton = 7,
    KindLabel = 8,
    Md5Option = 9,
    Sha1Option = 10,
    Crc32Option = 11,
    ReferenceLabel = 12,
    ReferenceField = 13,
    CompareButton = 14,
    Sha256Option = 15,
};

inline constexpr int ControlCount = 16;

enum class ControlKind { Label, PushButton, OptionButton, SingleLineEdit, RichEdit };

// Extra styles beyond what the kind implies.
enum ExtraStyle : std::uint32_t {
    NoExtraStyle = 0,
    ReadOnly = 1u << 0,      // ES_READONLY
    DefaultButton = 1u << 1, // BS_DEFPUSHBUTTON: look only, Enter does not press it
    GroupStart = 1u << 2,    // WS_GROUP on the first option button
};

struct ControlSpec {
    ControlId id;
    std::string_view name;
    ControlKind kind;
    std::string_view text; // code page 936 bytes; empty for none
    int x;
    int y;
    int width;
    int height;
    std::uint32_t extraStyle;
};

// Indexed by identifier, which is also creation order.
extern const std::array<ControlSpec, ControlCount> ControlTable;

// Tab stops in the order Tab visits them.
extern const std::array<ControlId, 12> FocusOrder;

// The option buttons of the digest kind, in their group's order: one of them is selected.
extern const std::array<ControlId, 4> KindOptions;

// Each text field and the label beside it: the label's text is the field's name for assistive
// technology, so a screen reader says which field holds what.
struct FieldLabel {
    ControlId field;
    ControlId label;
};
extern const std::array<FieldLabel, 3> FieldLabels;

inline constexpr int ClientWidth = 320;
inline constexpr int ClientHeight = 191;
