#pragma once

#include <string>
#include <string_view>

// The bytes of a report file: what was digested (the InputArea text) and the HashField text, each
// behind its caption. Touches neither controls nor files.
std::string ComposeReport(std::string_view inputText, std::string_view hashText);
