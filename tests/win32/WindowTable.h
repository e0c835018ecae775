#pragma once
// tests/MainWindow.tsv as the Win32 layer's tests read it: the client size and every control, at
// 96 dpi.

#include <string>
#include <vector>

struct TableControl {
    int id = 0;
    std::string name;
    std::string kind;
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowTable {
    int clientWidth = 0, clientHeight = 0;
    std::vector<TableControl> controls;
};

WindowTable ReadWindowTable();
// The identifier of the control of that name, or -1.
int ControlNamed(const WindowTable& table, const std::string& name);
