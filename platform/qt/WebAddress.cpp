#include "platform/qt/QtWindow.h"

#include "seam/WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

void OpenWebAddress(std::string_view address) {
    RunOnUiThread([address] { QDesktopServices::openUrl(QUrl(QStringFromCp936(address))); });
}
