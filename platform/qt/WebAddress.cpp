/*
 * Opens an address with the desktop's handler, converting it from code page 936 on the UI thread.
 */
#include "seam/WebAddress.h"

#include "platform/qt/TextEdge.h"
#include "platform/qt/UiThread.h"

#include <QDesktopServices>
#include <QUrl>

void OpenWebAddress(std::string_view address) {
    RunOnUiThread([address] { QDesktopServices::openUrl(QUrl(QStringFromCp936(address))); });
}
