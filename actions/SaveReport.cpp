#include "actions/SaveReport.h"

#include "compute/ComposeReport.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "seam/ReportFile.h"
#include "seam/WindowSystem.h"

#include <string>
#include <vector>

namespace {

constexpr int TxtFilterIndex = 0;
constexpr std::string_view TxtSuffix = ".txt";

std::vector<FileFilter> FiltersOf(std::string_view filterText) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = filterText.find('|', start);
        parts.push_back(filterText.substr(start, bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

} // namespace

void SaveReport() {
    // Nothing has been shown yet: nothing to save.
    if (GetControlText(HashField) == DropHint)
        return;

    const std::vector<FileFilter> filters = FiltersOf(SaveFilterText);
    const SaveDialogAnswer answer = ShowSaveDialog(SaveDialogTitle, filters);
    std::string reportPath = answer.path;
    const int reportPatternIndex = answer.filterIndex;

    if (reportPath.empty())
        return;

    // The text filter always adds its suffix, whatever the name already ends in.
    if (reportPatternIndex == TxtFilterIndex)
        reportPath.append(TxtSuffix);

    // Read after the dialog: a file digest may have finished while it was open.
    const std::string inputText = GetControlText(InputArea);
    const std::string hashText = GetControlText(HashField);

    const std::string report = ComposeReport(inputText, hashText);

    // A save that fails shows nothing.
    WriteReportFile(reportPath, report);
}
