#include "platform/qt/OptionLook.h"

#include <QFontMetrics>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace {

// A smaller circle and gap, near the classic metrics, leave room for the text of the narrow
// option buttons.
class CompactOptionStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 12;
        case PM_RadioButtonLabelSpacing:
            return 3;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

// Fits the option button's text into its fixed width, tightening the letters, then narrowing
// them, only as far as needed.
void UseCompactOptionLook(QRadioButton* option) {
    auto* style = new CompactOptionStyle;
    style->setParent(option);
    option->setStyle(style);
    const int room = option->width() -
                     style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option) -
                     style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, option);
    QFont font = option->font();
    for (int step = 0; step < 6 && QFontMetrics(font).horizontalAdvance(option->text()) > room;
         ++step) {
        if (step == 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
        else
            font.setStretch(100 - 4 * step);
    }
    option->setFont(font);
}
