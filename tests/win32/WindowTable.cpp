/*
 * Reads the window table line by line: a "client" line gives the client size, a line starting with
 * a digit becomes a control, and any other line is skipped; ControlNamed then looks controls up by
 * name.
 */
#include "WindowTable.h"

#include <fstream>
#include <sstream>

WindowTable ReadWindowTable() {
    WindowTable table;
    std::ifstream file(VELORIN_WINDOW_TABLE);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string first;
        std::getline(fields, first, '\t');
        if (first == "client") {
            fields >> table.clientWidth >> table.clientHeight;
        } else if (!first.empty() && first[0] >= '0' && first[0] <= '9') {
            TableControl control;
            control.id = std::stoi(first);
            // Name and kind end at tabs; the four numbers after them are split on whitespace.
            std::getline(fields, control.name, '\t');
            std::getline(fields, control.kind, '\t');
            fields >> control.x >> control.y >> control.width >> control.height;
            table.controls.push_back(control);
        }
    }
    return table;
}

int ControlNamed(const WindowTable& table, const std::string& name) {
    for (const TableControl& control : table.controls)
        if (control.name == name)
            return control.id;
    // With duplicate names, the first listed wins.
    return -1;
}
